#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Sets up a Debian 12 machine for trafocalc and builds it.
#   ./trafocalc.sh run      install what is missing, build, open the calculator
#   ./trafocalc.sh test     install what is missing, build, run every test
#   ./trafocalc.sh package  install what is missing, build, make the Debian package
#   ./trafocalc.sh web [PORT]  install what is missing, build the browser edition,
#                           serve it at http://127.0.0.1:PORT/ (8080) until interrupted
#   ./trafocalc.sh windows  install what is missing, cross-build the Windows program
#                           and its zip
#   ./trafocalc.sh release  install what is missing, build all three editions and
#                           put what users download in build/release, with SHA256SUMS
# Safe to run again: installs only what is missing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
run | test | package | windows | release) ;;
web)
    port=${2:-8080}
    [[ $port =~ ^[0-9]+$ ]] && [ "$port" -le 65535 ] || {
        echo "$0 web: the port is a number up to 65535, not '$port'" >&2
        exit 2
    }
    ;;
*)
    echo "usage: $0 run|test|package|windows|release|web [PORT]" >&2
    exit 2
    ;;
esac

# qt6-translations-l10n: Qt's own texts (menus, help) in Russian, like the window.
build_packages=(cmake ninja-build make g++ qt6-base-dev qt6-translations-l10n fonts-dejavu-core)
package_packages=(dpkg-dev file)
# The browser edition: Emscripten (which brings node and clang), acorn for its
# JavaScript minifier, Python to serve the site; no Qt and no g++.
web_packages=(cmake ninja-build emscripten node-acorn python3)
# The Windows program: MinGW-w64 for the program, the host's g++ for its icon;
# no Qt. Its tests add Wine.
windows_packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix zip)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    xvfb xauth x11-utils libx11-dev libxdamage-dev imagemagick
    desktop-file-utils appstream appstream-compose binutils-mingw-w64-x86-64 dpkg-dev file
    lintian devscripts man-db reuse git
    weston qt6-wayland dbus-daemon at-spi2-core python3-pyatspi orca locales
    "${web_packages[@]}" googletest chromium chromium-driver
    firefox-esr webkit2gtk-driver
    "${windows_packages[@]}" wine wine64 fonts-wine)

case "$mode" in
package) packages=("${build_packages[@]}" "${package_packages[@]}") ;;
web) packages=("${web_packages[@]}") ;;
windows) packages=("${windows_packages[@]}") ;;
release)
    packages=("${build_packages[@]}" "${package_packages[@]}" "${web_packages[@]}"
        "${windows_packages[@]}")
    ;;
test)
    packages=("${build_packages[@]}" "${test_packages[@]}")
    # npm for the browser tests' pinned tools, unless a Node.js that brings
    # its own npm is installed (its package conflicts with Debian's npm).
    command -v npm >/dev/null || packages+=(npm)
    ;;
*) packages=("${build_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
if [ "$mode" = web ]; then
    cmake --preset web
    cmake --build --preset web -j "$jobs"
    echo "The site is build/web/site."
    exec python3 web/serve.py build/web/site "$port"
fi
if [ "$mode" = windows ]; then
    cmake --preset windows
    cmake --build --preset windows -j "$jobs"
    echo "The program: build/windows/win32/trafocalc.exe"
    echo "For users:   $(ls build/windows/trafocalc-*-windows-x64.zip)"
    exit 0
fi
if [ "$mode" = release ]; then
    # Each artefact is reproducible: the same commit gives the same sums.
    for preset in default web windows; do
        cmake --preset "$preset"
        cmake --build --preset "$preset" -j "$jobs"
    done
    cpack -G DEB --config build/default/CPackConfig.cmake -B build/default/package
    release=build/release
    rm -rf "$release"
    mkdir -p "$release"
    cp build/windows/win32/trafocalc.exe build/windows/trafocalc-*-windows-x64.zip \
        build/default/package/trafocalc_*_amd64.deb build/web/trafocalc-*-site.tar.gz "$release/"
    (cd "$release" && sha256sum -- *.* >SHA256SUMS)
    echo "The release, and its sums: $release"
    cat "$release/SHA256SUMS"
    exit 0
fi
if [ "$mode" != test ]; then
    cmake --preset default
    cmake --build --preset default -j "$jobs"
    if [ "$mode" = run ]; then
        exec build/default/qt/trafocalc
    fi
    cpack -G DEB --config build/default/CPackConfig.cmake -B build/default/package
    echo "The package: $(ls build/default/package/trafocalc_*.deb)"
    exit 0
fi

# The whole suite with g++, optimised and hardened; again with clang, optimised
# and hardened as a distribution builds it, with a bounded fuzzing run; again
# under AddressSanitizer and UndefinedBehaviorSanitizer; the browser
# edition, its unit tests in WebAssembly under node and the page in headless
# Chromium, Firefox ESR and WebKitGTK; and the Windows program, its unit tests and the real program under
# Wine. Every test must run here: a test skipped for a missing tool fails the
# command.
for preset in dev clang asan web-tests windows-tests; do
    echo "=== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    log=build/$preset/ctest.log
    ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
    if grep -q "The following tests did not run" "$log"; then
        echo "Some tests were skipped: the tools they need are missing." >&2
        exit 1
    fi
done
