#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""Configures a preset into an empty directory, as on a fresh clone, and checks
what an incremental build's cache would hide: a variable of the project's read
before it is set, and a test whose command is not a program.

usage: fresh_configure_test.py SOURCE PRESET CMAKE CTEST
"""

import json
import os
import re
import subprocess
import sys
import tempfile

# CMake's warning names the file relative to the source tree when it is the
# project's own, and by its full path when it is CMake's or a package's.
UNINITIALIZED = re.compile(
    r"^CMake Warning \(dev\) at ([^/\s][^:\n]*):(\d+) \([^)]*\):\n"
    r"\s+uninitialized variable '([^']+)'",
    re.MULTILINE,
)


def uninitialized_reads(log):
    # A helper called from many places warns once a call; report each place once.
    reads = (f"{file}:{line}: {name}" for file, line, name in UNINITIALIZED.findall(log))
    return list(dict.fromkeys(reads))


def commands_that_cannot_run(tests, build_dir):
    """Each test's first word must be a program: one this build makes (it
    need not exist yet) or an executable file."""
    wrong = []
    for test in tests:
        command = test.get("command")
        if not command:
            continue  # a GoogleTest program not yet built lists no cases
        program = command[0]
        if program.startswith(build_dir + os.sep):
            continue
        if not (os.path.isfile(program) and os.access(program, os.X_OK)):
            wrong.append(f"{test['name']}: {program}")
    return wrong


def main(source, preset, cmake, ctest):
    with tempfile.TemporaryDirectory(prefix=f"trafocalc-{preset}-") as scratch:
        build_dir = os.path.realpath(scratch)
        configure = subprocess.run(
            [cmake, "-S", source, "--preset", preset, "-B", build_dir, "--warn-uninitialized"],
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
            text=True,
        )
        if configure.returncode != 0:
            print(configure.stdout)
            print(f"FAIL: the {preset} preset does not configure from scratch")
            return 1
        listing = subprocess.run(
            [ctest, "--test-dir", build_dir, "--show-only=json-v1"],
            stdout=subprocess.PIPE,
            check=True,
            text=True,
        )
        failures = [
            f"read before it is set: {read}" for read in uninitialized_reads(configure.stdout)
        ]
        failures += [
            f"not a program: {test}"
            for test in commands_that_cannot_run(json.loads(listing.stdout)["tests"], build_dir)
        ]
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"the {preset} preset configures from scratch, and every test's command is a program")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
