"""The README's build recipe on a machine with only what ./play installs: the game is
configured and built without GoogleTest and Google Benchmark, and says that the tests and
the benchmarks are left out. Their absence is made real by hiding the packages from CMake.

Run with MF_SOURCE_DIR set to the source folder:
    MF_SOURCE_DIR=... /usr/bin/python3 -m unittest -v test_recipe
"""

import os
import shutil
import subprocess
import tempfile
import unittest

WITHOUT_TEST_PACKAGES = ["-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                         "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"]


class RecipeTest(unittest.TestCase):
    def setUp(self):
        self.source = os.environ.get("MF_SOURCE_DIR")
        if not self.source or not os.path.isfile(os.path.join(self.source, "CMakeLists.txt")):
            raise RuntimeError("set MF_SOURCE_DIR to the source folder")
        self.build = tempfile.mkdtemp(prefix="mf-recipe-")
        self.addCleanup(shutil.rmtree, self.build, True)

    def cached(self, name):
        with open(os.path.join(self.build, "CMakeCache.txt"), encoding="utf-8") as cache:
            for line in cache:
                if line.startswith(name + ":"):
                    return line.split("=", 1)[1].strip()
        return None

    def test_the_game_configures_without_the_test_packages(self):
        run = subprocess.run(["cmake", "-S", self.source, "-B", self.build] + WITHOUT_TEST_PACKAGES,
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(self.cached("MF_BUILD_TESTS"), "OFF")
        self.assertEqual(self.cached("MF_BUILD_BENCH"), "OFF")
        self.assertIn("The tests are not built", run.stdout)
        self.assertIn("The benchmarks are not built", run.stdout)
        self.assertFalse(os.path.exists(os.path.join(self.build, "tests")))

    def test_asking_for_the_tests_without_their_packages_fails_clearly(self):
        run = subprocess.run(["cmake", "-S", self.source, "-B", self.build, "-DMF_BUILD_TESTS=ON"]
                             + WITHOUT_TEST_PACKAGES, capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("GTest", run.stderr)


if __name__ == "__main__":
    unittest.main()
