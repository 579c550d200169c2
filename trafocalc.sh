#!/usr/bin/env bash
# Sets up a Debian 12 machine for trafocalc and builds it.
#   ./trafocalc.sh run    install what is missing, build, open the calculator
#   ./trafocalc.sh test   install what is missing, build, run every test
# Safe to run again: installs only what is missing and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
run | test) ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

build_packages=(cmake ninja-build g++ qt6-base-dev fonts-dejavu-core)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    xvfb xauth libx11-dev imagemagick
    desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file)

packages=("${build_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}")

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
if [ "$mode" = run ]; then
    cmake --preset default
    cmake --build --preset default -j "$jobs"
    exec build/default/app/trafocalc
fi

# The whole suite with g++; then the calculation and the logic with clang, and
# everything again under AddressSanitizer and UndefinedBehaviorSanitizer.
for preset in dev clang asan; do
    echo "=== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
