"""The Debian packages as `cpack -G DEB` makes them in a built build folder, the program
(mf-noctil) and its story (mf-noctil-data): their control fields, their layout, and the
program unpacked from them with dpkg-deb, which answers --version and plays the first
chapter from the story it was packaged with.

Run with MF_BUILD_DIR set to a configured and built build folder and the end-to-end
helpers on the module path:
    MF_BUILD_DIR=.../build PYTHONPATH=../e2e /usr/bin/python3 -m unittest -v test_package
"""

import io
import os
import shutil
import subprocess
import tarfile
import tempfile
import unittest

from game_window import GAME_SIZE, GAME_TITLE, STAGE
from harness import Story, wait_until
from title_screen import CHOICES, ProgramRun, ProgramTest

APP_ID = "io.github.mfnoctil.mf_noctil"
PROGRAM = "usr/lib/games/mf_noctil/mf_noctil"
LAUNCHER = "usr/games/mf_noctil"
STORY = "usr/share/games/mf_noctil"
VERSION = "1.1.0"
# Each package's own files, some of them.
DATA_FILES = [
    STORY + "/dat/c00",
    STORY + "/dat/c05",
    STORY + "/img/back01",
    STORY + "/snd/bell",
    "usr/share/doc/mf-noctil-data/copyright",
    "usr/share/doc/mf-noctil-data/changelog.gz",
    "usr/share/lintian/overrides/mf-noctil-data",
]
PROGRAM_FILES = [
    LAUNCHER,
    PROGRAM,
    "usr/share/applications/%s.desktop" % APP_ID,
    "usr/share/metainfo/%s.metainfo.xml" % APP_ID,
    "usr/share/icons/hicolor/16x16/apps/mf_noctil.png",
    "usr/share/icons/hicolor/256x256/apps/mf_noctil.png",
    "usr/share/man/man6/mf_noctil.6.gz",
    "usr/share/doc/mf-noctil/copyright",
    "usr/share/doc/mf-noctil/changelog.gz",
    "usr/share/lintian/overrides/mf-noctil",
]
# Every file of the package lies below one of these; nothing in usr/bin or usr/local.
PACKAGED_FOLDERS = ("usr/games/", "usr/lib/games/mf_noctil/", STORY + "/", "usr/share/applications/",
                    "usr/share/metainfo/", "usr/share/icons/hicolor/", "usr/share/man/man6/",
                    "usr/share/doc/mf-noctil/", "usr/share/doc/mf-noctil-data/",
                    "usr/share/lintian/overrides/")


def run(*command, **options):
    return subprocess.run(list(command), check=True, capture_output=True, text=True, **options)


class PackageTest(ProgramTest):
    @classmethod
    def setUpClass(cls):
        cls.build = os.environ.get("MF_BUILD_DIR")
        if not cls.build or not os.path.isfile(os.path.join(cls.build, "CPackConfig.cmake")):
            raise RuntimeError("set MF_BUILD_DIR to a configured and built build folder")
        os.environ.setdefault("MF_PROGRAM_BIN", os.path.join(cls.build, "mf_noctil"))
        super().setUpClass()
        cls.root = tempfile.mkdtemp(prefix="mf-package-")
        cls.addClassCleanup(shutil.rmtree, cls.root, True)
        output = os.path.join(cls.root, "out")
        env = {key: value for key, value in os.environ.items() if key != "SOURCE_DATE_EPOCH"}
        run("cpack", "-G", "DEB", "-B", output, "--config", os.path.join(cls.build, "CPackConfig.cmake"),
            cwd=cls.build, env=env)
        packages = sorted(name for name in os.listdir(output) if name.endswith(".deb"))
        architecture = run("dpkg", "--print-architecture").stdout.strip()
        expected = ["mf-noctil-data_%s_all.deb" % VERSION, "mf-noctil_%s_%s.deb" % (VERSION, architecture)]
        if packages != expected:
            raise AssertionError("cpack made %r, not %r" % (packages, expected))
        cls.data_package, cls.package = (os.path.join(output, name) for name in packages)
        cls.unpacked = os.path.join(cls.root, "unpacked")
        for package in (cls.package, cls.data_package):
            run("dpkg-deb", "-x", package, cls.unpacked)

    def field(self, name, package=None):
        return run("dpkg-deb", "-f", package or self.package, name).stdout.strip()

    def files_of(self, package):
        listing = run("dpkg-deb", "-c", package).stdout.splitlines()
        self.assertEqual({line.split()[1] for line in listing}, {"root/root"})
        return [line.split()[-1].lstrip("./") for line in listing if not line.startswith("d")]

    def test_control_fields(self):
        for package, name in ((self.package, "mf-noctil"), (self.data_package, "mf-noctil-data")):
            self.assertEqual(self.field("Package", package), name)
            self.assertEqual(self.field("Version", package), VERSION)
            self.assertEqual(self.field("Section", package), "games")
        self.assertEqual(self.field("Architecture", self.data_package), "all")
        # The story serves the program of whatever architecture is installed.
        self.assertEqual(self.field("Multi-Arch", self.data_package), "foreign")
        depends = self.field("Depends").split(", ")
        self.assertIn("mf-noctil-data (= %s)" % VERSION, depends)
        # From the linked libraries, and what the program loads at run time.
        for package in ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libsdl2-2.0-0",
                        "libgif7", "libjpeg62-turbo", "fonts-ipafont-gothic", "qt6-qpa-plugins"):
            self.assertIn(package, [part.split()[0] for part in depends])

    def test_layout(self):
        program_files = self.files_of(self.package)
        data_files = self.files_of(self.data_package)
        for relative in PROGRAM_FILES:
            self.assertIn(relative, program_files)
        for relative in DATA_FILES:
            self.assertIn(relative, data_files)
        # The story is wholly the data package's, which holds nothing for one architecture.
        self.assertFalse([f for f in program_files if f.startswith(STORY + "/")])
        self.assertFalse([f for f in data_files if f.startswith(("usr/games/", "usr/lib/"))])
        for relative in program_files + data_files:
            self.assertTrue(relative.startswith(PACKAGED_FOLDERS), relative)
        # The program's folder holds the program only: its story is architecture-independent.
        self.assertEqual(os.listdir(os.path.join(self.unpacked, os.path.dirname(PROGRAM))), ["mf_noctil"])
        for executable in (LAUNCHER, PROGRAM):
            self.assertTrue(os.access(os.path.join(self.unpacked, executable), os.X_OK), executable)

    def test_lintian_finds_nothing_to_remark(self):
        # Errors, warnings, notes and pedantic remarks alike. What the package means so is
        # overridden in the package, with the reason beside it; an override that no longer
        # matches anything is itself a note.
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed")
        report = subprocess.run(["lintian", "--display-info", "--pedantic", "--tag-display-limit", "0",
                                 self.package, self.data_package], capture_output=True, text=True)
        remarks = [line for line in report.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
        if os.environ.get("MF_HARDENED") != "1":
            # A build for the sanitizers or the fuzzers goes without the distribution's
            # hardening flags, which do not go with them; it is never the one shipped.
            remarks = [line for line in remarks if not line.split(": ")[2].startswith("hardening-")]
        self.assertEqual(remarks, [])

    def test_every_file_carries_the_last_commits_time(self):
        source = os.environ.get("MF_SOURCE_DIR", "")
        if not os.path.exists(os.path.join(source, ".git")):
            self.skipTest("the sources are not a git checkout")
        last_commit = int(run("git", "log", "-1", "--format=%ct", cwd=source).stdout)
        for package in (self.package, self.data_package):
            data = subprocess.run(["dpkg-deb", "--fsys-tarfile", package], check=True,
                                  capture_output=True).stdout
            with tarfile.open(fileobj=io.BytesIO(data)) as archive:
                times = {member.mtime for member in archive.getmembers()}
            self.assertEqual(times, {last_commit}, package)

    def test_the_unpacked_program_answers_version_without_a_display(self):
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        answer = run(os.path.join(self.unpacked, LAUNCHER), "--version", env=env)
        self.assertEqual(answer.stdout, "mf_noctil 1.1.0\n")

    def test_the_unpacked_program_plays_its_packaged_story(self):
        program = ProgramRun(self.xserver, self.binary, Story())
        self.addCleanup(program.stop)
        program.executable = os.path.join(self.unpacked, LAUNCHER)  # in place, with nothing beside it
        program.start()
        title = program.title_screen(timeout=20)
        x, y = CHOICES["new"].centre()
        self.xserver.click(title, x, y)
        game = program.window(GAME_TITLE, timeout=20, size=GAME_SIZE)

        def stage_drawn():
            stage = program.view_of(game).crop(STAGE.x, STAGE.y, STAGE.width, STAGE.height)
            return len(set(stage.pixels)) > 50 or "ミルフェ ノクティル:" in program.error_output()

        wait_until(stage_drawn, 30, "the prologue's first picture")
        self.assertNotIn("ミルフェ ノクティル:", program.error_output())
        self.assertTrue(program.running())


if __name__ == "__main__":
    unittest.main()
