#!/usr/bin/env python3
"""The set-up script on machines where it cannot install: it names what is missing and how to
get it, and fails; and each make target's set asks only for what that target needs."""

import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "bootstrap.sh")
TOOLS = ["bash", "dirname", "sort", "grep", "cat", "mkdir"]


class Bootstrap(unittest.TestCase):
    def run_on(self, machine, *sets):
        """Runs the script as a user (uid 1000) with only the tools `machine` lists on PATH,
        where nothing is installed yet."""
        with tempfile.TemporaryDirectory() as bin_dir:
            for tool in TOOLS:
                os.symlink(shutil.which(tool), os.path.join(bin_dir, tool))
            fakes = {"id": 'echo 1000',
                     "dpkg-query": 'exit 1',
                     "apt-get": 'echo "apt-get ran" >&2; exit 100',
                     "sudo": 'echo "sudo ran: $*" >&2; exit 100'}
            for name in machine:
                path = os.path.join(bin_dir, name)
                with open(path, "w") as f:
                    f.write("#!" + shutil.which("bash") + "\n" + fakes[name] + "\n")
                os.chmod(path, 0o755)
            env = {"PATH": bin_dir, "HOME": bin_dir}
            return subprocess.run([shutil.which("bash"), SCRIPT, *sets], env=env,
                                  capture_output=True, text=True, timeout=60)

    def test_without_root_or_apt_it_says_what_is_missing_and_how(self):
        cases = [
            # (tools on the machine, what the message says)
            (["id", "dpkg-query", "apt-get"],
             ["installing needs root, and there is no sudo here",
              "as root, run: apt-get install", "libbullet-dev"]),
            (["id"], ["this machine has no apt-get or dpkg", "by hand",
                      "VENUE_SKIP_BOOTSTRAP=1", "libsdl2-dev"]),
            (["id", "apt-get"], ["this machine has no apt-get or dpkg"]),
        ]
        for machine, says in cases:
            with self.subTest(machine=machine):
                r = self.run_on(machine)
                self.assertEqual(r.returncode, 1, r.stderr)
                for words in says:
                    self.assertIn(words, r.stderr)
                self.assertNotIn("command not found", r.stderr)
                self.assertNotIn("apt-get ran", r.stderr)

    def test_with_sudo_it_installs_through_it(self):
        r = self.run_on(["id", "dpkg-query", "apt-get", "sudo"], "play")
        self.assertIn("sudo ran: apt-get update", r.stderr)

    def test_each_set_asks_for_its_own_packages(self):
        cases = [
            ("play", ["libsdl2-dev", "libbenchmark-dev"],
             ["emscripten", "chromium", "nodejs", "libgtest-dev", "clang-format"]),
            ("dev", ["libsdl2-dev", "libgtest-dev", "clang-format", "clang-14"],
             ["emscripten", "chromium", "nodejs"]),
            ("web", ["emscripten", "chromium", "nodejs", "npm"], ["libsdl2-dev"]),
        ]
        for chosen, wanted, unwanted in cases:
            with self.subTest(set=chosen):
                r = self.run_on(["id", "dpkg-query", "apt-get"], chosen)
                missing = [line for line in r.stderr.splitlines() if "missing" in line]
                self.assertEqual(len(missing), 1, r.stderr)
                named = missing[0].split(": ")[-1].split()
                for p in wanted:
                    self.assertIn(p, named)
                for p in unwanted:
                    self.assertNotIn(p, named)
        r = self.run_on(["id"], "everything")
        self.assertEqual(r.returncode, 2)
        self.assertIn('unknown set "everything"', r.stderr)


if __name__ == "__main__":
    unittest.main()
