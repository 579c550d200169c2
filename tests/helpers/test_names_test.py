#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""Every test's name as CTest lists it after the build (GoogleTest cases are
discovered then) is plain: letters, digits and "_./-" only, so that a case
is named after what it shows and never after its parameter's bytes.

usage: test_names_test.py CTEST BUILD_DIR
"""
import re
import subprocess
import sys


def main(ctest, build_dir):
    listing = subprocess.run([ctest, "--test-dir", build_dir, "-N"], stdout=subprocess.PIPE,
                             check=True, text=True).stdout
    names = re.findall(r"^\s*Test\s+#\d+: (.*)$", listing, re.MULTILINE)
    wrong = [name for name in names if not re.fullmatch(r"[\w./-]+", name)]
    for name in wrong:
        print("FAIL: not a plain name:", name)
    if not names:
        print("FAIL: CTest lists no test")
        return 1
    if not wrong:
        print(f"the {len(names)} tests' names are plain")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]) if len(sys.argv) == 3 else __doc__)
