#!/usr/bin/env python3
"""Names swapped under a running pmupdate, or the checked copies written
to, while it copies, checks and starts signed installers.

Each run starts a pmupdate (by default build/tests/updater/pmupdate-testkey,
which pins the tests' key) in a runtime folder of its own and gives it
signed installers; meanwhile a second process of the same user, without
pause, either (by default) swaps the private folder's name with a folder
of its own (renameat2 RENAME_EXCHANGE) and puts an unsigned program under
the names of the checked copies, or (--write) writes the unsigned program
into the checked copies: by their names in the private folder, and
through pmupdate's own handles of them (/proc/PID/fd/N, every handle of a
file named like a copy). Every installer writes its name to a journal: the
signed ones "signed", the other "OTHER". Counts the runs, the installers
started and refused, and the unsigned runs (the goal is none).

Usage: bench/updater_race.py [--program PATH] [--runs 50] [--installers 10] [--write]
"""

import argparse
import ctypes
import multiprocessing
import os
import shutil
import struct
import subprocess
import sys
import tempfile

# The tests' Ed25519 key (its private half), as a PKCS#8 document.
TEST_SEED = bytes.fromhex("9d5a5341bfa14cbe8f140c077633dc3ecee7a23e6372f88be922e69ef48dd086")
PKCS8_PREFIX = bytes.fromhex("302e020100300506032b657004220420")
CONTEXT = b"Pelmora Updater installer signature 1\n"
AT_FDCWD = -100
RENAME_EXCHANGE = 2


def frame(code, text):
    block = text.encode() + b"\0"
    return struct.pack(">II", code, len(block)) + block


def sign(path, key):
    digest = subprocess.run(["openssl", "dgst", "-sha512", "-binary", path], check=True,
                            capture_output=True).stdout
    message = path + ".msg"
    with open(message, "wb") as out:
        out.write(CONTEXT + digest)
    subprocess.run(["openssl", "pkeyutl", "-sign", "-rawin", "-inkey", key, "-keyform", "DER", "-in", message,
                    "-out", path + ".sig"], check=True)
    os.remove(message)


def script(path, text):
    with open(path, "w") as out:
        out.write("#!/bin/sh\n" + text + "\n")
    os.chmod(path, 0o755)


def flipper(folder, decoy, other, count, stop):
    libc = ctypes.CDLL(None, use_errno=True)
    body = open(other, "rb").read()
    i = 0
    while not stop.is_set():
        libc.renameat2(AT_FDCWD, folder.encode(), AT_FDCWD, decoy.encode(), RENAME_EXCHANGE)
        staged = os.path.join(folder, "staged")
        try:
            with open(staged, "wb") as out:
                out.write(body)
            os.chmod(staged, 0o700)
            os.rename(staged, os.path.join(folder, "installer-%d" % (1 + i % count)))
        except OSError:
            pass
        i += 1


def writer(pid, folder, other, count, stop):
    """Writes the other program into every checked copy it can reach."""
    body = open(other, "rb").read()
    fds = "/proc/%d/fd" % pid
    while not stop.is_set():
        targets = [os.path.join(folder, "installer-%d" % n) for n in range(1, count + 1)]
        try:
            for fd in os.listdir(fds):
                try:
                    if "installer-" in os.readlink(os.path.join(fds, fd)):
                        targets.append(os.path.join(fds, fd))
                except OSError:
                    pass
        except OSError:
            pass
        for target in targets:
            try:
                out = os.open(target, os.O_WRONLY)
                try:
                    os.pwrite(out, body, 0)
                finally:
                    os.close(out)
            except OSError:
                pass


def run_once(program, work, key, count, write):
    runtime = tempfile.mkdtemp(prefix="runtime-", dir=work)
    journal = os.path.join(work, "journal")
    if os.path.exists(journal):
        os.remove(journal)
    installers = []
    for n in range(count):
        path = os.path.join(work, "signed-%d.run" % n)
        script(path, "echo signed >> '%s'" % journal)
        sign(path, key)
        installers.append(path)
    other = os.path.join(work, "other.run")
    # As long as a signed one, so that it may take a copy's place byte for
    # byte.
    script(other, "echo OTHER >> '%s'" % journal)
    with open(other, "ab") as out:
        out.write(b" " * max(0, os.path.getsize(installers[0]) - os.path.getsize(other)))
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    proc = subprocess.Popen([program, "--update"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    line = proc.stdout.readline().decode()
    assert line.startswith("listening on "), line
    socket_path = line[len("listening on "):].strip()
    folder = os.path.dirname(socket_path)
    decoy = os.path.join(runtime, "decoy")
    os.mkdir(decoy, 0o700)
    for n in range(1, count + 1):
        shutil.copy(other, os.path.join(decoy, "installer-%d" % n))
    import socket
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(socket_path)
    for path in installers:
        s.sendall(frame(1026, path))
        s.recv(4)
    stop = multiprocessing.Event()
    if write:
        flip = multiprocessing.Process(target=writer, args=(proc.pid, folder, other, count, stop))
    else:
        flip = multiprocessing.Process(target=flipper, args=(folder, decoy, other, count, stop))
    flip.start()
    s.sendall(frame(1028, "0"))
    s.recv(4)
    out, _ = proc.communicate(timeout=120)
    stop.set()
    flip.join(10)
    s.close()
    lines = out.decode().splitlines()
    ran = open(journal).read().split() if os.path.exists(journal) else []
    shutil.rmtree(runtime, ignore_errors=True)
    started = sum(1 for l in lines if l.startswith("Installer done, exit code 0"))
    refused = sum(1 for l in lines if l.startswith("Installer refused"))
    # A copy held open for writing cannot be started (ETXTBSY): a start the
    # racer stopped, not one of its content.
    unstarted = sum(1 for l in lines if l.startswith("Installer could not be started"))
    return started, refused, unstarted, ran.count("signed"), ran.count("OTHER"), "Installation Finished" in lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default="build/tests/updater/pmupdate-testkey")
    parser.add_argument("--runs", type=int, default=50)
    parser.add_argument("--installers", type=int, default=10)
    parser.add_argument("--write", action="store_true", help="write into the checked copies instead of swapping names")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="pmupdate-race-")
    key = os.path.join(work, "key.der")
    with open(key, "wb") as out:
        out.write(PKCS8_PREFIX + TEST_SEED)
    totals = [0, 0, 0, 0, 0, 0]
    for _ in range(args.runs):
        started, refused, unstarted, signed, other, finished = run_once(os.path.abspath(args.program), work, key,
                                                                        args.installers, args.write)
        totals = [a + b for a, b in zip(totals, [started, refused, unstarted, signed, other, int(finished)])]
    shutil.rmtree(work, ignore_errors=True)
    what = "with their checked copies written to" if args.write else "under swapped names"
    print(f"{args.runs} runs of {args.installers} signed installers {what}: "
          f"{totals[0]} started, {totals[1]} refused, {totals[2]} could not be started, "
          f"{totals[3]} signed runs, {totals[4]} unsigned runs, {totals[5]} runs 'Installation Finished'")
    return 1 if totals[4] else 0


if __name__ == "__main__":
    sys.exit(main())
