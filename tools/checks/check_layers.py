#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

Layers, bottom to top; a file may include its own layer and any layer below it. Tests, tools and
benchmarks may include anything. An include is resolved as the compiler does: a quoted name first beside
the including file (so "../Controllers/X.h" counts as Controllers/X.h), then, like a name in angle
brackets, from the root of the tree.
"""
import pathlib
import posixpath
import re
import sys

LAYERS = [
    "Platform/",
    "Models/",
    "Network/",
    "Session/",
    "Controllers/Base/",
    "Controllers/Utils/",
    "Controllers/",  # the areas; one area may open another's screens or use its records
    "App/",
]
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def layer_of(path: str):
    for rank, prefix in enumerate(LAYERS):
        if path.startswith(prefix):
            return rank
    return None


def resolve(root: pathlib.Path, including: str, name: str, quoted: bool) -> str:
    """The included file's path from the root, or the name itself where it lies outside the tree."""
    if quoted:
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(including), name))
        if not beside.startswith("../") and (root / beside).is_file():
            return beside
    return posixpath.normpath(name)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    faults = []
    tops = sorted({prefix.split("/")[0] for prefix in LAYERS})
    sources = sorted(path for top in tops for path in (root / top).glob("**/*"))
    for source in sources:
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        rel = source.relative_to(root).as_posix()
        own = layer_of(rel)
        if own is None:
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted = match.group(1) is not None
            name = match.group(1) if quoted else match.group(2)
            target = layer_of(resolve(root, rel, name, quoted))
            if target is not None and target > own:
                shown = f'"{name}"' if quoted else f"<{name}>"
                faults.append(f"{rel}:{number}: includes {shown} of a higher layer")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
