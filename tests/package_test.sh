#!/usr/bin/env bash
# Builds the Debian package, checks what it installs and what it depends on,
# then unpacks it and starts the packaged program in a real X server.
#   package_test.sh BUILD_DIR WINDOW_TEST PROBE
set -euo pipefail
build=$1 window_test=$2 probe=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/trafocalc_*.deb)
echo "package: $(basename "$deb")"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
cat >"$work/expected" <<'LIST'
./usr/bin/trafocalc
./usr/share/applications/io.github.trafocalc.Trafocalc.desktop
./usr/share/icons/hicolor/16x16/apps/io.github.trafocalc.Trafocalc.png
./usr/share/icons/hicolor/32x32/apps/io.github.trafocalc.Trafocalc.png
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

# The installed icons are the pixels of the window icon.
dpkg-deb -x "$deb" "$work/root"
for size in 16 32; do
    cmp "$work/root/usr/share/icons/hicolor/${size}x$size/apps/io.github.trafocalc.Trafocalc.png" \
        "$build/desktop/icons/trafocalc-${size}x$size.png"
done
"$window_test" "$work/root/usr/bin/trafocalc" "$probe" "$work/packaged.png"
