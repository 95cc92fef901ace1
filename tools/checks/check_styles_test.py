#!/usr/bin/env python3
"""Plants colours and style sheets in a small tree and sees the style check catch each outside the style files."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_styles  # noqa: E402

SCREEN = "Controllers/Orders/OrderScreen.cpp"
AREA_STYLE = "Controllers/Orders/Style.h"
APP_PALETTE = "Controllers/Base/Palette.h"
PLATFORM_WIDGET = "Platform/ui/Widget.cpp"
PLATFORM_PALETTE = "Platform/ui/Palette.h"
MODEL = "Models/Record.h"

# (file, line planted in it, whether the check must fail)
CASES = [
    (SCREEN, "const QColor kLine { 210, 210, 210 };", True),
    (SCREEN, "label->setColor(QColor(34, 173, 56, 110));", True),
    (SCREEN, 'const QColor mark("#22ad38");', True),
    (SCREEN, "const QColor mark = QColor::fromRgbF(0, 0.5, 1);", True),
    (SCREEN, "image.fill(qRgb(1, 2, 3));", True),
    (SCREEN, "fillBackground(view, Qt::white);", True),
    (SCREEN, "painter.setPen(Qt::darkGray);", True),
    (SCREEN, 'html = QStringLiteral("<font color=#22ad38>%1</font>");', True),
    (SCREEN, 'html = QStringLiteral("<span style=\\"color: rgb(34, 173, 56)\\">%1</span>");', True),
    (SCREEN, 'field->setStyleSheet(QStringLiteral("QLineEdit { border: none; }"));', True),
    (SCREEN, 'const QString sheet = QStringLiteral("background: transparent;");', True),
    (MODEL, "return QColor(211, 37, 46);", True),
    (PLATFORM_WIDGET, "const QColor kTint { 0, 122, 255 };", True),
    (PLATFORM_WIDGET, 'button->setStyleSheet(QStringLiteral("color: white;"));', True),
    (AREA_STYLE, "inline const QColor kLine { 210, 210, 210 };", True),
    (AREA_STYLE, 'inline QString sheet() { return QStringLiteral("border: 1px solid #d2d2d2;"); }', True),
    # What the style files and screens may write.
    (APP_PALETTE, "inline const QColor kHairline { 210, 210, 210 };", False),
    (PLATFORM_PALETTE, "inline const QColor kSystemBlue { 0, 122, 255 };", False),
    (AREA_STYLE, "inline const QColor kLine = Palette::kHairline;", False),
    (AREA_STYLE, 'inline QString sheet() { return QStringLiteral("border: 1px solid %1;").arg(css(kLine)); }', False),
    (SCREEN, "fillBackground(view, Palette::kWhite);", False),
    (SCREEN, "field->setStyleSheet(OrdersStyle::fieldSheet());", False),
    (SCREEN, "pixmap.fill(Qt::transparent);", False),
    (SCREEN, "// The hairline was #d2d2d2 before the palette.", False),
    ("tests/Controllers/OrdersTest.cpp", "EXPECT_EQ(color, QColor(34, 173, 56));", False),
]


def run_check(root: pathlib.Path):
    out = io.StringIO()
    saved = sys.argv
    sys.argv = ["check_styles.py", str(root)]
    try:
        with contextlib.redirect_stdout(out):
            status = check_styles.main()
    finally:
        sys.argv = saved
    return status, out.getvalue()


class PlantedStyles(unittest.TestCase):
    def test_each_planted_line(self):
        for path, line, fails in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(f"#pragma once\n\n{line}\n", encoding="utf-8")
                status, report = run_check(root)
                self.assertEqual(status, 1 if fails else 0, report)
                if fails:
                    self.assertIn(f"{path}:3:", report)


if __name__ == "__main__":
    unittest.main()
