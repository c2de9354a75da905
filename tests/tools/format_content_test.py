#!/usr/bin/env python3
"""The content formatter: its layout, what it keeps as written, and what it refuses."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
import format_content  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "format_content.py")


class Layout(unittest.TestCase):
    def test_cases(self):
        cases = [
            # number arrays on one line, numbers as written
            ('{"position":[\n0,\n1.0,\n-2.50, 1e-5]}',
             '{\n  "position": [0, 1.0, -2.50, 1e-5]\n}\n'),
            # other arrays one item a line; empty ones stay short
            ('{"a": [1, "x"], "b": [], "c": {}}',
             '{\n  "a": [\n    1,\n    "x"\n  ],\n  "b": [],\n  "c": {}\n}\n'),
            # key order and strings kept, non-ASCII as UTF-8
            ('{"z": "caf\\u00e9 \\"q\\"", "a": true, "m": null}',
             '{\n  "z": "caf\u00e9 \\"q\\"",\n  "a": true,\n  "m": null\n}\n'),
            ('[[1, 2], [3]]', '[\n  [1, 2],\n  [3]\n]\n'),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(format_content.format_text(text), expected)
                self.assertEqual(format_content.format_text(expected), expected)

    def test_refuses_what_is_not_strict_json(self):
        for text in ['{"a": 1, "a": 2}', '{"a": NaN}', '{"a": 1,}', '{"a": 1']:
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    format_content.format_text(text)


class CommandLine(unittest.TestCase):
    def run_script(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)

    def test_check_lists_and_rewrite_fixes_only_what_differs(self):
        with tempfile.TemporaryDirectory() as d:
            loose, tidy, broken = (os.path.join(d, n) for n in ("loose.json", "tidy.json", "b.json"))
            with open(loose, "w") as f:
                f.write('{"a": [1,\n 2]}')
            with open(tidy, "w") as f:
                f.write('{\n  "a": [1, 2]\n}\n')
            with open(broken, "w") as f:
                f.write('{"a": 1, "a": 2}')
            r = self.run_script("--check", loose, tidy)
            self.assertEqual(r.returncode, 1)
            self.assertIn("loose.json: not formatted", r.stdout)
            self.assertNotIn("tidy.json", r.stdout)
            self.assertEqual(self.run_script(loose, tidy).returncode, 0)
            with open(loose) as f:
                self.assertEqual(f.read(), '{\n  "a": [1, 2]\n}\n')
            self.assertEqual(self.run_script("--check", loose, tidy).returncode, 0)
            r = self.run_script(broken)
            self.assertEqual(r.returncode, 2)
            self.assertIn('b.json: duplicate key "a"', r.stderr)
            with open(broken) as f:
                self.assertEqual(f.read(), '{"a": 1, "a": 2}')


if __name__ == "__main__":
    unittest.main()
