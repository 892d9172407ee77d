#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks what it installs and what it needs.
# Usage: check-package.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    exit 1
}
deb=$(ls "$work"/tavrin_*.deb)

expected="./usr/bin/tavrin
./usr/bin/tavrin-tiles
./usr/share/applications/tavrin.desktop
./usr/share/icons/hicolor/16x16/apps/tavrin.png
./usr/share/icons/hicolor/32x32/apps/tavrin.png
./usr/share/icons/hicolor/48x48/apps/tavrin.png
./usr/share/man/man6/tavrin-tiles.6
./usr/share/man/man6/tavrin.6"
for i in $(seq 0 15); do
    expected+=$'\n'"./usr/share/tavrin/tiles/$i.jpg"
done
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
if [ "$files" != "$(sort <<<"$expected")" ]; then
    fail "the package's files differ from what it should install:"
    diff <(sort <<<"$expected") <(echo "$files") >&2 || true
fi

[ "$(dpkg-deb -f "$deb" Package)" = tavrin ] || fail "the package is not named tavrin"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends does not name $needed: $depends"
done

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
desktop="$work/root/usr/share/applications/tavrin.desktop"
grep -qx 'Path=/usr/share/tavrin/tiles' "$desktop" || fail "the launcher does not start in the pictures' folder"
grep -qx 'Exec=tavrin' "$desktop" || fail "the launcher does not run tavrin"
grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "the launcher is not in the games menu"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the launcher is not a valid desktop entry"
fi
grep -q '/usr/share/tavrin/tiles' "$work/root/usr/share/man/man6/tavrin.6" ||
    fail "the manual does not say where the pictures are"
for i in $(seq 0 15); do
    [ -s "$work/root/usr/share/tavrin/tiles/$i.jpg" ] || fail "picture $i.jpg is empty"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "the package installs the game, its pictures, its launcher and its manual"
