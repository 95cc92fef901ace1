#!/usr/bin/env python3
"""Generates the pinyin tables: Resources/pinyin/first_letters.txt and Resources/pinyin/gb2312_syllables.txt.

first_letters.txt is the first-letter table of the contact-list sorting.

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

gb2312_syllables.txt maps GB 2312 position codes (row * 100 + cell) to toneless capital syllables, ü written
as U. Which character sits at a code is ICU's GB 2312 mapping (uconv, Debian package icu-devtools). The 3,755
level-1 characters (codes 1601 to 5589) are ordered by pinyin in the standard, so they are written as runs
"first last SYLLABLE"; each character takes, of all its Unihan readings, the run it continues or else the
smallest syllable after it, and the generator stops unless every level-1 character has such a reading and
the runs come out in alphabetical order. The level-2 characters (5601 to 8794, ordered by radical) are
written one by one, "code SYLLABLE", with the first reading as for the first letters.

Usage:
  generate_pinyin_table.py            write the tables
  generate_pinyin_table.py --check    exit 1 when a committed table differs from a fresh one
Options: --unihan PATH (default /usr/share/unicode/Unihan_Readings.txt.bz2), --output PATH
(default Resources/pinyin/first_letters.txt of this repository), --syllables PATH (default
Resources/pinyin/gb2312_syllables.txt).
"""

import argparse
import bz2
import pathlib
import subprocess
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

# Level-2 characters whose syllable is the interjection reading rather than Unihan's first one: 呒 is the
# "m" of "呒啥" in Wu-influenced Mandarin and in the standard dictionaries' entry for the interjection.
SYLLABLE_READINGS = {
    "呒": "m",
}

FALLBACK_FIELDS = ("kHanyuPinlu", "kXHC1983", "kHanyuPinyin", "kTGHZ2013")

REPO = pathlib.Path(__file__).resolve().parents[2]
DEFAULT_UNIHAN = pathlib.Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
DEFAULT_OUTPUT = REPO / "Resources" / "pinyin" / "first_letters.txt"
DEFAULT_SYLLABLES = REPO / "Resources" / "pinyin" / "gb2312_syllables.txt"
LEVEL1 = (1601, 5589)
LEVEL2 = (5601, 8794)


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


def all_readings(field, value):
    """Every reading of a Unihan field value, in the order written there."""
    if field == "kHanyuPinlu":
        return [r.split("(")[0] for r in value.split()]
    if field in ("kXHC1983", "kHanyuPinyin", "kTGHZ2013"):
        return [r for entry in value.split() for r in entry.split(":", 1)[1].split(",")]
    return value.split()


def syllable(reading):
    """Toneless capital syllable of a reading: "lǜ" gives "LU", "Zhōng" gives "ZHONG"."""
    letters = "".join(c for c in unicodedata.normalize("NFD", reading) if not unicodedata.combining(c))
    return letters.upper()


def gb2312_characters():
    """Position code -> character, for rows 16 to 87, from ICU's GB 2312 converter."""
    codes = [row * 100 + cell for row in range(16, 88) for cell in range(1, 95)]
    data = b"".join(bytes([c // 100 + 160, c % 100 + 160]) + b"\n" for c in codes)
    out = subprocess.run(["uconv", "-f", "gb2312", "-t", "utf-8", "-c"], input=data, capture_output=True, check=True)
    lines = out.stdout.decode("utf-8").split("\n")
    return {code: ch for code, ch in zip(codes, lines) if len(ch) == 1}


def build_syllables(unihan_path):
    readings = read_unihan(unihan_path)
    fixed = {ord(ch): r for ch, r in FIXED_READINGS.items()}
    chars = gb2312_characters()
    problems = []

    def candidates(ch):
        fields = readings.get(ord(ch), {})
        out = []
        for field in ("kMandarin",) + FALLBACK_FIELDS:
            for r in all_readings(field, fields.get(field, "")):
                if syllable(r) not in out:
                    out.append(syllable(r))
        return out

    runs = []
    current = ""
    for code in range(LEVEL1[0], LEVEL1[1] + 1):
        ch = chars.get(code)
        if ch is None:
            continue
        options = candidates(ch)
        if current in options:
            chosen = current
        else:
            later = sorted(o for o in options if o > current)
            if not later:
                problems.append(f"{code} {ch}: no reading at or after {current!r} in {options}")
                continue
            chosen = later[0]
        if runs and runs[-1][2] == chosen:
            runs[-1][1] = code
        else:
            runs.append([code, code, chosen])
        current = chosen
    for a, b in zip(runs, runs[1:]):
        if not a[2] < b[2]:
            problems.append(f"runs out of order: {a} before {b}")

    singles = []
    for code in range(LEVEL2[0], LEVEL2[1] + 1):
        ch = chars.get(code)
        if ch is None:
            continue
        reading = SYLLABLE_READINGS.get(ch, fixed.get(ord(ch)))
        if reading is None:
            fields = readings.get(ord(ch), {})
            for field in ("kMandarin",) + FALLBACK_FIELDS:
                if field in fields:
                    reading = first_reading(field, fields[field])
                    break
        if reading is None:
            continue  # no reading anywhere: the code gives the empty string
        singles.append((code, syllable(reading)))
    for code, syl in singles + [(r[0], r[2]) for r in runs]:
        if not syl.isascii() or not syl.isalpha():
            problems.append(f"{code}: syllable {syl!r}")
    if problems:
        raise SystemExit("generate_pinyin_table: cannot build the syllables:\n  " + "\n  ".join(problems))
    lines = ["# GB 2312 position code -> toneless pinyin; generated by tools/pinyin/generate_pinyin_table.py"]
    lines += [f"{a} {b} {syl}" for a, b, syl in runs]
    lines += [f"{code} {syl}" for code, syl in singles]
    return ("\n".join(lines) + "\n").encode("ascii")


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
    parser.add_argument("--syllables", type=pathlib.Path, default=DEFAULT_SYLLABLES)
    args = parser.parse_args()

    if not args.unihan.exists():
        raise SystemExit(f"generate_pinyin_table: {args.unihan} is missing (Debian package unicode-data)")
    tables = [(args.output, build_table(args.unihan)), (args.syllables, build_syllables(args.unihan))]

    if args.check:
        stale = False
        for path, table in tables:
            committed = path.read_bytes() if path.exists() else b""
            if committed != table:
                print(f"{path} differs from what {pathlib.Path(__file__).name} generates; run it again",
                      file=sys.stderr)
                stale = True
            else:
                print(f"{path}: up to date ({len(table)} bytes)")
        return 1 if stale else 0

    for path, table in tables:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(table)
        print(f"wrote {path} ({len(table)} bytes)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
