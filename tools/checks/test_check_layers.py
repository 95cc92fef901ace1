#!/usr/bin/env python3
"""The layer check on a small tree: each way of writing an include that reaches a higher layer fails it,
and includes that stay in their own layer or go down pass."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(__file__).resolve().with_name("check_layers.py")

# One header per layer, and a source beside each that the cases write into.
TREE = [
    "Platform/ui/View.h",
    "Models/Record.h",
    "Network/Road.h",
    "Session/Account.h",
    "Controllers/Base/Screen.h",
    "Controllers/Utils/Cell.h",
    "Controllers/Login/LoginScreen.h",
    "App/AppDelegate.h",
]

CASES = [
    # (including file, include line, fails)
    ("Network/Road.cpp", '#include "App/AppDelegate.h"', True),
    ("Network/Road.cpp", "#include <App/AppDelegate.h>", True),
    ("Network/Road.cpp", '#include "../Controllers/Login/LoginScreen.h"', True),
    ("Models/Record.cpp", "#  include <Network/Road.h>", True),
    ("Controllers/Base/Screen.cpp", '#include "../Utils/Cell.h"', True),
    ("Controllers/Login/LoginScreen.cpp", '#include "../../App/AppDelegate.h"', True),
    ("Controllers/Utils/Cell.cpp", '#include "Controllers/Login/LoginScreen.h"', True),
    ("Network/Road.cpp", '#include "Models/Record.h"', False),
    ("Network/Road.cpp", '#include "../Models/Record.h"', False),
    ("Network/Road.cpp", '#include "Road.h"', False),
    ("Controllers/Utils/Cell.cpp", '#include "../Base/Screen.h"', False),
    ("Platform/Window.cpp", '#include "ui/View.h"', False),
    ("Models/Record.cpp", "#include <QtCore/QString>", False),
    ("App/AppDelegate.cpp", "#include <Controllers/Login/LoginScreen.h>", False),
]


def make_tree(root: pathlib.Path) -> None:
    for name in TREE:
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("#pragma once\n", encoding="utf-8")


def run_check(root: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            make_tree(pathlib.Path(tmp))
            result = run_check(pathlib.Path(tmp))
            self.assertEqual(result.returncode, 0, result.stdout)
            self.assertEqual(result.stdout, "")

    def test_each_include_form(self):
        for including, line, fails in CASES:
            with self.subTest(including=including, line=line), tempfile.TemporaryDirectory() as tmp:
                root = pathlib.Path(tmp)
                make_tree(root)
                (root / including).write_text(f'#include "Platform/ui/View.h"\n{line}\n', encoding="utf-8")
                result = run_check(root)
                self.assertEqual(result.returncode, 1 if fails else 0, result.stdout)
                if fails:
                    lines = result.stdout.splitlines()
                    self.assertEqual(len(lines), 1, result.stdout)
                    self.assertTrue(lines[0].startswith(f"{including}:2: includes "), lines[0])
                    self.assertTrue(lines[0].endswith(" of a higher layer"), lines[0])

if __name__ == "__main__":
    unittest.main()
