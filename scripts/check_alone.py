#!/usr/bin/env python3
"""Checks that every file of a unity build's batches compiles on its own.

A unity build (-DFX_UNITY=ON) compiles the files of a folder in batches:
a file that uses a header only an earlier file of its batch includes
compiles there and fails in a build of single files, the README's. This
compiles each file of a batch but the first (which starts its batch as it
would start a file of its own) alone, with its batch's command from the
tree's compile_commands.json and -fsyntax-only: the compiler reads and
checks the file, instantiates its templates and writes nothing. The tree
must be built first (moc's files are read), and without precompiled
headers (they would hide a missing include as well).

    python3 scripts/check_alone.py [--leave-out FOLDER/ ...] [BUILD_DIR]

BUILD_DIR defaults to build/; the files under a FOLDER/ left out (a path
from the checkout's top, "tests/") are not checked.

JOBS files are checked at a time (default: the number of processors). The
checks go through ccache where it is installed, as the tree's compiles do.
"""

import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^#include "([^"]+)"\s*$')
# The options that name an output of a compile, each followed by its value.
OUTPUT_OPTIONS = {"-o", "-MT", "-MF", "-MQ"}


def alone_command(arguments, batch, source):
    """The batch's compile, made a syntax check of one of its files."""
    result = []
    skip = False
    for arg in arguments:
        if skip:
            skip = False
        elif arg in OUTPUT_OPTIONS:
            skip = True
        elif arg in ("-c", "-MD", "-MMD"):
            pass
        elif arg == batch:
            result.append(source)
        else:
            result.append(arg)
    return result + ["-fsyntax-only"]


def checks(build_dir, left_out=()):
    """(file, folder, command) for every file of a batch but its first."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    launcher = [shutil.which("ccache")] if shutil.which("ccache") else []
    found = []
    for entry in entries:
        batch = entry["file"]
        if f"{os.sep}fx_unity{os.sep}" not in batch:
            continue
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        if any("cmake_pch" in a for a in arguments):
            sys.exit(f"check_alone: {build_dir} is built with precompiled headers, which hide a missing include too")
        with open(batch, encoding="utf-8") as f:
            members = [m.group(1) for m in map(INCLUDE.match, f) if m]
        for rel in members[1:]:
            if rel.startswith(tuple(left_out)):
                continue
            command = alone_command(arguments, batch, os.path.join(ROOT, rel))
            if os.path.basename(command[0]) != "ccache":
                command = launcher + command
            found.append((rel, entry["directory"], command))
    return found


def main():
    args = sys.argv[1:]
    left_out = []
    while len(args) >= 2 and args[0] == "--leave-out":
        left_out.append(args[1])
        args = args[2:]
    build_dir = os.path.abspath(args[0] if args else os.path.join(ROOT, "build"))
    jobs = int(os.environ.get("JOBS") or os.cpu_count() or 1)
    todo = checks(build_dir, left_out)
    if not todo:
        sys.exit(f"check_alone: {build_dir} has no unity batches (configure it with -DFX_UNITY=ON)")

    def run(item):
        rel, directory, command = item
        done = subprocess.run(command, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return rel, done.returncode, done.stdout

    start = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for rel, code, output in pool.map(run, todo):
            if code != 0:
                failed.append(rel)
                print(f"check_alone: {rel} does not compile on its own:\n{output}", end="", flush=True)
    seconds = time.monotonic() - start
    if failed:
        print(f"check_alone: {len(failed)} of {len(todo)} files do not compile on their own: {', '.join(failed)}")
        return 1
    print(f"check_alone: the {len(todo)} files that follow another in a batch compile on their own ({seconds:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
