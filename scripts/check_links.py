#!/usr/bin/env python3
"""Checks that every relative link of README.md and docs/**/*.md names a
file or folder that exists.

A link is the target of an inline link or picture ([text](target),
![text](target)), of a reference definition ([name]: target) or of an
HTML src= or href= attribute. Targets with a scheme (https:, mailto:),
those that are only an anchor (#part) and those inside code (fenced
blocks and `spans`) are not files and are left alone; a target's anchor
and query are cut off, %-escapes decoded, and the rest taken from the
folder of the file that holds the link (or from the repository's top
when it starts with /). Exit code 1 names each missing one as
FILE:LINE: TARGET.

Usage: scripts/check_links.py [ROOT]   (the repository's top by default)
"""

import pathlib
import re
import sys
import urllib.parse

# [text](target "title") and ![alt](target): the target is the first
# word, or <...> with blanks inside.
INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^)\s]+)(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^)]*\)))?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
HTML = re.compile(r"""\b(?:src|href)\s*=\s*(?:"([^"]*)"|'([^']*)')""", re.IGNORECASE)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")
FENCE = re.compile(r"^\s{0,3}(`{3,}|~{3,})")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1")


def documents(root):
    readme = root / "README.md"
    if readme.is_file():
        yield readme
    docs = root / "docs"
    if docs.is_dir():
        yield from sorted(docs.rglob("*.md"))


def targets(text):
    """(line number, target) of each link outside code."""
    fence = None
    for number, line in enumerate(text.splitlines(), 1):
        opened = FENCE.match(line)
        if fence:
            if opened and opened.group(1)[0] == fence[0] and len(opened.group(1)) >= len(fence):
                fence = None
            continue
        if opened:
            fence = opened.group(1)
            continue
        plain = CODE_SPAN.sub("", line)
        for match in INLINE.finditer(plain):
            yield number, match.group(1)
        match = REFERENCE.match(plain)
        if match:
            yield number, match.group(1)
        for match in HTML.finditer(plain):
            yield number, match.group(1) if match.group(1) is not None else match.group(2)


def missing(root, document):
    text = document.read_text(encoding="utf-8")
    for number, target in targets(text):
        target = target.strip()
        if target.startswith("<") and target.endswith(">"):
            target = target[1:-1].strip()
        if not target or target.startswith("#") or SCHEME.match(target):
            continue
        path = urllib.parse.unquote(re.split(r"[#?]", target, maxsplit=1)[0])
        if not path:
            continue
        place = root / path.lstrip("/") if path.startswith("/") else document.parent / path
        if not place.exists():
            yield number, target


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent).resolve()
    broken = 0
    checked = 0
    for document in documents(root):
        checked += 1
        for number, target in missing(root, document):
            print(f"{document.relative_to(root)}:{number}: {target} does not exist")
            broken += 1
    if broken:
        print(f"check_links: {broken} link(s) name no file", file=sys.stderr)
        return 1
    print(f"check_links: every relative link of {checked} file(s) names a file")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
