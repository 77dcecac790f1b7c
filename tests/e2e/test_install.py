"""An installed copy under a temporary prefix: the files land where a desktop expects
them, and the launcher on the PATH starts the program at its title screen.

Run with MF_BUILD_DIR set to a configured and built build folder:
    MF_BUILD_DIR=.../build /usr/bin/python3 -m unittest -v test_install
"""

import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from harness import XServer, wait_until
from title_screen import TITLE_SIZE

INSTALLED_FILES = [
    "games/mf_noctil",
    "lib/games/mf_noctil/mf_noctil",
    "share/games/mf_noctil/dat/c00",
    "share/games/mf_noctil/dat/c05",
    "share/games/mf_noctil/img/back01",
    "share/games/mf_noctil/img/qe00",
    "share/games/mf_noctil/snd/bell",
    "share/applications/io.github.mfnoctil.mf_noctil.desktop",
    "share/metainfo/io.github.mfnoctil.mf_noctil.metainfo.xml",
    "share/icons/hicolor/32x32/apps/mf_noctil.png",
    "share/icons/hicolor/256x256/apps/mf_noctil.png",
    "share/man/man6/mf_noctil.6.gz",
    "share/doc/mf-noctil/copyright",
    "share/doc/mf-noctil/changelog.gz",
]


class InstallTest(unittest.TestCase):
    def setUp(self):
        self.build = os.environ.get("MF_BUILD_DIR")
        if not self.build or not os.path.isdir(self.build):
            raise RuntimeError("set MF_BUILD_DIR to a built build folder")
        self.root = tempfile.mkdtemp(prefix="mf-install-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.prefix = os.path.join(self.root, "prefix")
        subprocess.run(["cmake", "--install", self.build, "--prefix", self.prefix], check=True,
                       capture_output=True)

    def test_files_land_in_the_standard_places(self):
        for relative in INSTALLED_FILES:
            self.assertTrue(os.path.isfile(os.path.join(self.prefix, relative)), relative)
        self.assertTrue(os.access(os.path.join(self.prefix, "games/mf_noctil"), os.X_OK))
        with open(os.path.join(self.prefix, "share/applications/io.github.mfnoctil.mf_noctil.desktop"), encoding="utf-8") as f:
            entry = f.read()
        for line in ("Exec=mf_noctil", "Icon=mf_noctil", "Type=Application", "Categories=Game;"):
            self.assertIn(line, entry)

    def test_the_launcher_starts_the_title_screen(self):
        xserver = XServer()
        self.addCleanup(xserver.stop)
        config = os.path.join(self.root, "config")
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(config)
        os.makedirs(runtime, mode=0o700)
        env = xserver.env()
        env.pop("QT_QPA_PLATFORM", None)
        env.update({"XDG_CONFIG_HOME": config, "XDG_RUNTIME_DIR": runtime, "SDL_AUDIODRIVER": "dummy",
                    "PATH": os.path.join(self.prefix, "games") + os.pathsep + env.get("PATH", "")})
        # Started from elsewhere: the program finds the story it was installed with.
        # What the program writes goes to a file of the test's own, read when it fails.
        errors = open(os.path.join(self.root, "stderr.txt"), "w+b")
        self.addCleanup(errors.close)
        process = subprocess.Popen(["mf_noctil"], cwd=self.root, env=env, start_new_session=True,
                                   stdout=subprocess.DEVNULL, stderr=errors)
        self.addCleanup(lambda: (os.killpg(process.pid, signal.SIGKILL), process.wait())
                        if process.poll() is None else None)

        def shown():
            errors.seek(0)
            return "the installed program's title screen (it wrote: %r)" % errors.read().decode(errors="replace")

        title = wait_until(lambda: [w for w in xserver.windows() if (w.width, w.height) == TITLE_SIZE],
                           15, shown)[0]
        image = xserver.screenshot().crop(title)
        self.assertGreater(len(set(image.pixels)), 50, "the title artwork is drawn")
        self.assertIsNone(process.poll())


if __name__ == "__main__":
    unittest.main()
