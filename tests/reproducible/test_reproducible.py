"""A second build of the same sources, in another folder at another depth, from files
with other dates and without SOURCE_DATE_EPOCH, gives the same program, byte for byte.

Run with MF_SOURCE_DIR set to the source folder and MF_BUILD_DIR to its built build folder:
    MF_SOURCE_DIR=... MF_BUILD_DIR=.../build /usr/bin/python3 -m unittest -v test_reproducible
"""

import filecmp
import os
import shutil
import subprocess
import tempfile
import unittest

# The settings of the first build that the second one takes over.
CARRIED_SETTINGS = ("CMAKE_BUILD_TYPE", "CMAKE_CXX_COMPILER", "CMAKE_CXX_FLAGS", "MF_BUILD_TESTS",
                    "MF_BUILD_BENCH", "MF_SANITIZE")
OTHER_DATE = 981173106  # 2001-02-03, far from any checkout's file times


def cache_values(build):
    values = {}
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            name, _, rest = line.partition(":")
            if name in CARRIED_SETTINGS and "=" in rest:
                values[name] = rest.split("=", 1)[1].rstrip("\n")
    return values


class ReproducibleBuildTest(unittest.TestCase):
    def setUp(self):
        self.source = os.environ.get("MF_SOURCE_DIR")
        self.build = os.environ.get("MF_BUILD_DIR")
        if not self.source or not self.build or not os.path.isfile(os.path.join(self.build, "mf_noctil")):
            raise RuntimeError("set MF_SOURCE_DIR and MF_BUILD_DIR to the sources and their built build folder")
        self.root = tempfile.mkdtemp(prefix="mf-reproducible-")
        self.addCleanup(shutil.rmtree, self.root, True)

    def copy_sources(self, to):
        listing = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                                 cwd=self.source, capture_output=True, check=True).stdout
        for relative in filter(None, listing.decode().split("\0")):
            origin = os.path.join(self.source, relative)
            if os.path.isfile(origin) and not os.path.islink(origin):
                target = os.path.join(to, relative)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(origin, target)
                shutil.copymode(origin, target)
                os.utime(target, (OTHER_DATE, OTHER_DATE))

    def test_a_build_elsewhere_gives_the_same_program(self):
        copy = os.path.join(self.root, "elsewhere", "one", "more", "mf_noctil-sources")
        self.copy_sources(copy)
        build = os.path.join(copy, "out", "of", "place")
        env = {key: value for key, value in os.environ.items() if key != "SOURCE_DATE_EPOCH"}
        settings = ["-D%s=%s" % item for item in sorted(cache_values(self.build).items())]
        subprocess.run(["cmake", "-S", copy, "-B", build] + settings, env=env, check=True,
                       capture_output=True)
        subprocess.run(["cmake", "--build", build, "--target", "mf_noctil", "-j", str(os.cpu_count() or 2)],
                       env=env, check=True, capture_output=True)
        first, second = os.path.join(self.build, "mf_noctil"), os.path.join(build, "mf_noctil")
        self.assertTrue(filecmp.cmp(first, second, shallow=False),
                        "%s (%d bytes) and %s (%d bytes) differ"
                        % (first, os.path.getsize(first), second, os.path.getsize(second)))


if __name__ == "__main__":
    unittest.main()
