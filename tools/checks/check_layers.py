#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

Layers, bottom to top; a file may include its own layer and any layer below it. Tests, tools and
benchmarks may include anything.
"""
import pathlib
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
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path: str):
    for rank, prefix in enumerate(LAYERS):
        if path.startswith(prefix):
            return rank
    return None


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    faults = []
    for source in sorted(root.glob("**/*")):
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
            target = layer_of(match.group(1))
            if target is not None and target > own:
                faults.append(f"{rel}:{number}: includes \"{match.group(1)}\" of a higher layer")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
