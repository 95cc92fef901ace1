#!/usr/bin/env python3
"""Generates Resources/pinyin/first_letters.txt, the first-letter table of the contact-list sorting.

The table holds one lowercase ASCII letter per code point from U+4E00 to U+9FA5 (20902 letters, in
code-point order, no line break at all), the first letter of a Mandarin pinyin reading of each
character. It is built from the Unicode Character Database's Unihan readings (Debian package
unicode-data), so nobody has to type or check twenty thousand letters by hand.

Where a reading comes from, first source that has one wins:
  1. FIXED_READINGS below: characters with several readings whose contact-list reading is fixed by
     the app (a surname reading or the common reading), whatever Unihan lists first.
  2. kMandarin, first reading: the customary reading, the one Unihan lists for the mainland.
  3. kHanyuPinlu, kXHC1983, kHanyuPinyin, kTGHZ2013, first reading of each, in that order: other
     dictionaries' readings, for characters that have no kMandarin value.
  4. NO_UNIHAN_READING below: the few characters for which Unihan gives no Mandarin reading at all,
     with the reason for each letter. A character that reaches none of these stops the generator,
     so a newer Unihan that drops a reading is noticed instead of being filled with a guess.

Every letter is checked to be a-z other than i, u and v: no pinyin syllable begins with those.

Usage:
  generate_pinyin_table.py            write the table
  generate_pinyin_table.py --check    exit 1 when the committed table differs from a fresh one
Options: --unihan PATH (default /usr/share/unicode/Unihan_Readings.txt.bz2), --output PATH
(default Resources/pinyin/first_letters.txt of this repository).
"""

import argparse
import bz2
import pathlib
import sys
import unicodedata

FIRST = 0x4E00
LAST = 0x9FA5

FIXED_READINGS = {
    "长": "zhang",
    "重": "zhong",
    "行": "xing",
    "单": "dan",
    "曾": "ceng",
    "仇": "chou",
    "覃": "tan",
}

# Characters Unihan gives no Mandarin reading. Most are Japanese-made unit characters, read in Chinese
# as the two-syllable unit name they stand for; the others take the reading of their sound element,
# which their Cantonese reading in Unihan confirms.
NO_UNIHAN_READING = {
    "兙": "shike",  # decagram, 十克
    "兡": "baike",  # hectogram, 百克
    "嗧": "jialun",  # gallon, 加仑
    "桛": "long",  # no Chinese dictionary reading; Cantonese lung6 corresponds to Mandarin long
    "烪": "guan",  # sound element 关 guan, Cantonese gwaan1
    "瓧": "shike",  # decagram, 十克
    "瓰": "fenke",  # decigram, 分克
    "瓱": "haoke",  # milligram, 毫克
    "瓼": "li",  # sound element 里 li, Cantonese lei5
    "甅": "like",  # centigram, 厘克
}

FALLBACK_FIELDS = ("kHanyuPinlu", "kXHC1983", "kHanyuPinyin", "kTGHZ2013")

REPO = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_UNIHAN = pathlib.Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
DEFAULT_OUTPUT = REPO / "Resources" / "pinyin" / "first_letters.txt"


def first_reading(field, value):
    """The first reading of a Unihan field value, as written there."""
    if field == "kHanyuPinlu":  # "zhōng(1234) zhòng(56)"
        return value.split()[0].split("(")[0]
    if field in ("kXHC1983", "kHanyuPinyin", "kTGHZ2013"):  # "0149.100:chóng 1502.040:zhòng"
        return value.split()[0].split(":", 1)[1].split(",")[0]
    return value.split()[0]


def first_letter(reading):
    """Lowercase ASCII first letter of a reading such as "ǎi" or "Zhōng"; tone marks are dropped."""
    return unicodedata.normalize("NFD", reading)[0].lower()


def read_unihan(path):
    readings = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            cp = int(code[2:], 16)
            if FIRST <= cp <= LAST and (field == "kMandarin" or field in FALLBACK_FIELDS):
                readings.setdefault(cp, {})[field] = value
    return readings


def build_table(unihan_path):
    readings = read_unihan(unihan_path)
    fixed = {ord(ch): r for ch, r in FIXED_READINGS.items()}
    no_reading = {ord(ch): r for ch, r in NO_UNIHAN_READING.items()}
    letters = []
    problems = []
    for cp in range(FIRST, LAST + 1):
        fields = readings.get(cp, {})
        reading = fixed.get(cp)
        if reading is None:
            for field in ("kMandarin",) + FALLBACK_FIELDS:
                if field in fields:
                    reading = first_reading(field, fields[field])
                    break
        if reading is None:
            reading = no_reading.get(cp)
        if reading is None:
            problems.append(f"U+{cp:04X} {chr(cp)}: no reading")
            continue
        letter = first_letter(reading)
        if not ("a" <= letter <= "z") or letter in "iuv":
            problems.append(f"U+{cp:04X} {chr(cp)}: reading {reading!r} gives {letter!r}")
            continue
        letters.append(letter)
    if problems:
        raise SystemExit("generate_pinyin_table: cannot build the table:\n  " + "\n  ".join(problems))
    table = "".join(letters).encode("ascii")
    assert len(table) == LAST - FIRST + 1
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed table, write nothing")
    parser.add_argument("--unihan", type=pathlib.Path, default=DEFAULT_UNIHAN)
    parser.add_argument("--output", type=pathlib.Path, default=DEFAULT_OUTPUT)
    args = parser.parse_args()

    if not args.unihan.exists():
        raise SystemExit(f"generate_pinyin_table: {args.unihan} is missing (Debian package unicode-data)")
    table = build_table(args.unihan)

    if args.check:
        committed = args.output.read_bytes() if args.output.exists() else b""
        if committed != table:
            print(f"{args.output} differs from what {pathlib.Path(__file__).name} generates; run it again",
                  file=sys.stderr)
            return 1
        print(f"{args.output}: up to date ({len(table)} letters)")
        return 0

    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_bytes(table)
    print(f"wrote {args.output} ({len(table)} letters)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
