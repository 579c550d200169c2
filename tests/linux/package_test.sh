#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
# Builds the Debian package (twice, to the same bytes), checks what it installs and what it depends on,
# then unpacks it and starts the packaged program in a real X server.
#   package_test.sh BUILD_DIR WINDOW_TEST PROBE
set -euo pipefail
build=$1 window_test=$2 probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$("$(dirname "$0")/make_package.sh" "$build" "$work/out")
echo "package: $(basename "$deb")"

# Packed again a second later, the same bytes: every time in it (the ar
# members', the tar entries') is the build's SOURCE_DATE_EPOCH, not the clock.
sleep 1
again=$("$(dirname "$0")/make_package.sh" "$build" "$work/again")
if ! cmp "$deb" "$again"; then
    echo "the package packed twice differs"
    ! command -v diffoscope >/dev/null || diffoscope "$deb" "$again" || true
    exit 1
fi

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
cat >"$work/expected" <<'LIST'
./usr/bin/trafocalc
./usr/share/applications/io.github.trafocalc.Trafocalc.desktop
./usr/share/doc/trafocalc/changelog.gz
./usr/share/doc/trafocalc/copyright
./usr/share/icons/hicolor/128x128/apps/io.github.trafocalc.Trafocalc.png
./usr/share/icons/hicolor/16x16/apps/io.github.trafocalc.Trafocalc.png
./usr/share/icons/hicolor/256x256/apps/io.github.trafocalc.Trafocalc.png
./usr/share/icons/hicolor/32x32/apps/io.github.trafocalc.Trafocalc.png
./usr/share/icons/hicolor/48x48/apps/io.github.trafocalc.Trafocalc.png
./usr/share/icons/hicolor/64x64/apps/io.github.trafocalc.Trafocalc.png
./usr/share/icons/hicolor/scalable/apps/io.github.trafocalc.Trafocalc.svg
./usr/share/man/man1/trafocalc.1.gz
./usr/share/man/ru/man1/trafocalc.1.gz
./usr/share/metainfo/io.github.trafocalc.Trafocalc.metainfo.xml
LIST
diff -u "$work/expected" "$work/files"

[ "$(dpkg-deb -f "$deb" Package)" = trafocalc ]
[ "$(dpkg-deb -f "$deb" Version)" = 1.00 ]
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Worked out by dpkg-shlibdeps from the linked libraries.
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    grep -q "$library (>=" <<<"$depends" || { echo "no dependency on $library"; exit 1; }
done
# Qt's Russian texts; the Wayland plugin where the desktop is Wayland.
grep -qw qt6-translations-l10n <<<"$depends" || { echo "no dependency on Qt's translations"; exit 1; }
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || { echo "does not recommend qt6-wayland"; exit 1; }

# The installed icons are the pixels of the window icon.
dpkg-deb -x "$deb" "$work/root"
for size in 16 32 48 64 128 256; do
    cmp "$work/root/usr/share/icons/hicolor/${size}x$size/apps/io.github.trafocalc.Trafocalc.png" \
        "$build/icon/trafocalc-${size}x$size.png"
done
"$window_test" "$work/root/usr/bin/trafocalc" "$probe" "$work/packaged.png"
