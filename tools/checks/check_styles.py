#!/usr/bin/env python3
"""Fails when a colour or a style sheet is written outside the style files.

Colours are written once, in the palettes: the app's (Controllers/Base/Palette.h) and the platform's
(Platform/ui/Palette.h). Style sheets and rich-text styles are built from them in the style files: the
palettes, Controllers/Base/AppStyle.h and each area's *Style.h. Tests, tools and benchmarks may write
anything.
"""
import pathlib
import re
import sys

SOURCES = ("App/", "Controllers/", "Models/", "Network/", "Session/", "Platform/")
PALETTES = {"Controllers/Base/Palette.h", "Platform/ui/Palette.h"}
_COLOUR_NAMES = (
    "white|black|red|darkRed|green|darkGreen|blue|darkBlue|cyan|darkCyan|magenta|darkMagenta|"
    "yellow|darkYellow|gray|darkGray|lightGray|color0|color1"
)
# Qt::transparent is the absence of a colour (clearing a pixmap, a clear background), not one.
COLOUR_LITERALS = [
    ("a QColor built from numbers, a name or a Qt colour",
     re.compile(r'\bQColor\s*(?:\w+\s*)?[({]\s*(?:[\d.]|0x|"|u"|QString|QLatin1|Qt::(?!transparent\b))')),
    ("a QColor built from components", re.compile(r"\bQColor::from(?:Rgb|Hsv|Hsl|Cmyk)\w*\s*\(")),
    ("an RGB value", re.compile(r"\bqRgba?\s*\(")),
    ("a Qt colour", re.compile(r"\bQt::(?:%s)\b" % _COLOUR_NAMES)),
    ("a colour in a string", re.compile(r'"[^"\n]*(?:#[0-9A-Fa-f]{3}(?:[0-9A-Fa-f]{3}(?:[0-9A-Fa-f]{2})?)?\b|\b(?:rgba?|hsla?|hsva?)\s*\()')),
]
STYLE_SHEETS = [
    ("a style sheet written at the call",
     re.compile(r'\bsetStyleSheet\s*\(\s*(?:"|u"|QStringLiteral|QString\s*::\s*from|QLatin1String|QString\s*\()')),
    ("a style sheet or rich-text style in a string",
     re.compile(r'"[^"\n]*\b(?:background(?:-color)?|border(?:-[a-z]+)?|color|font-size|font-weight|padding)\s*:')),
]


def is_style_file(rel: str) -> bool:
    return rel in PALETTES or rel == "Controllers/Base/AppStyle.h" or (
        rel.startswith("Controllers/") and rel.endswith("Style.h"))


def faults_in(rel: str, text: str):
    rules = []
    if rel not in PALETTES:
        rules += COLOUR_LITERALS
    if not is_style_file(rel):
        rules += STYLE_SHEETS
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("//"):
            continue
        for what, pattern in rules:
            if pattern.search(line):
                yield f"{rel}:{number}: {what} outside the style files: {line.strip()}"


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    faults = []
    for source in sorted(path for top in SOURCES for path in (root / top).glob("**/*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        rel = source.relative_to(root).as_posix()
        faults += faults_in(rel, source.read_text(encoding="utf-8"))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
