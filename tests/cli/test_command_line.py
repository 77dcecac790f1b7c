"""The program's command line and its start without a display, from outside: what it
prints where, and the exit status. None of these runs needs a display.

Run with MF_PROGRAM_BIN set to the built mf_noctil:
    MF_PROGRAM_BIN=.../mf_noctil /usr/bin/python3 -m unittest -v test_command_line
"""

import os
import subprocess
import tempfile
import unittest

USAGE = "Usage: mf_noctil [options]"
NO_DISPLAY = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "QT_QPA_PLATFORM": None}


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.binary = os.environ.get("MF_PROGRAM_BIN")
        if not self.binary or not os.access(self.binary, os.X_OK):
            raise RuntimeError("set MF_PROGRAM_BIN to the built mf_noctil")
        self.config = tempfile.TemporaryDirectory(prefix="mf-cli-")
        self.addCleanup(self.config.cleanup)

    def run_program(self, arguments, environment):
        env = dict(os.environ, XDG_CONFIG_HOME=self.config.name, SDL_AUDIODRIVER="dummy")
        for name, value in environment.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return subprocess.run([self.binary] + arguments, env=env, capture_output=True, text=True,
                              timeout=60)

    def test_options_answer_without_a_display(self):
        # arguments, exit status, what standard output holds, what standard error holds
        cases = [
            (["--version"], 0, "mf_noctil 1.1.0\n", ""),
            (["-v"], 0, "mf_noctil 1.1.0\n", ""),
            (["--help"], 0, USAGE, ""),
            (["-h"], 0, USAGE, ""),
            (["--bogus"], 2, "", "Unknown option 'bogus'"),
            (["-x"], 2, "", "Unknown option 'x'"),
            (["chapter1"], 2, "", "unexpected argument 'chapter1'"),
        ]
        for arguments, status, stdout, stderr in cases:
            with self.subTest(arguments=arguments):
                run = self.run_program(arguments, NO_DISPLAY)
                self.assertEqual(run.returncode, status, run.stderr)
                if arguments[0] in ("--version", "-v"):
                    self.assertEqual(run.stdout, stdout)
                else:
                    self.assertIn(stdout, run.stdout)
                self.assertIn(stderr, run.stderr)
                if status == 2:
                    self.assertIn(USAGE, run.stderr)
                    self.assertEqual(run.stdout, "")
                else:
                    self.assertEqual(run.stderr, "")

    def test_help_lists_every_option(self):
        run = self.run_program(["--help"], NO_DISPLAY)
        for option in ("--help", "--version", "--fullscreen"):
            self.assertIn(option, run.stdout)

    def test_no_display_ends_with_one_clear_line(self):
        # environment, what the line must say
        cases = [
            ({}, "neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set"),
            ({"DISPLAY": ":7019"}, 'cannot connect to the X display ":7019"'),
            ({"WAYLAND_DISPLAY": "mf-no-such-compositor"},
             'cannot open the Wayland display "mf-no-such-compositor"'),
            ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "mf-no-such-compositor"},
             'cannot open the Wayland display "mf-no-such-compositor"'),
            ({"QT_QPA_PLATFORM": "mf-no-such-platform"}, 'platform "mf-no-such-platform"'),
        ]
        for environment, says in cases:
            with self.subTest(environment=environment):
                run = self.run_program([], dict(NO_DISPLAY, **environment))
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertEqual(run.stdout, "")
                self.assertEqual(run.stderr.count("\n"), 1, run.stderr)
                self.assertTrue(run.stderr.startswith("mf_noctil: "), run.stderr)
                self.assertIn(says, run.stderr)


if __name__ == "__main__":
    unittest.main()
