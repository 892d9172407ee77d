#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a built tree and checks it as Debian's review and a software
# centre would: lintian, AppStream's validator, the launcher's validator, and what it installs.
# Usage: check-package.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in lintian appstreamcli desktop-file-validate dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || {
        echo "FAIL: $tool is not installed (scripts/test installs it)" >&2
        exit 1
    }
done

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The suite runs on a tree already built, so CPack is not to run its preinstall step first: with
# the Makefile generator that is make's check of every target of the tree, the tests' and the
# benchmarks' too, which on two busy cores took over a minute, most of this check's time, and once
# outlasted its limit. CPack runs that step only for the Makefile generators; told the tree is
# Ninja's, it installs the tree as it stands, the same files by the same install rules.
cpack -D CPACK_CMAKE_GENERATOR=Ninja --config "$build/CPackConfig.cmake" -B "$work" \
    >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    exit 1
}
deb=$(ls "$work"/tavrin_*.deb)

# Informational tags fail too: that is the level at which lintian reports missing hardening,
# the compiler's notes left in the programs and a thin description. No tag is kept out of scope.
if ! lintian --fail-on error,warning,info --display-info --pedantic "$deb" >"$work/lintian.log" \
    2>"$work/lintian.err"; then
    fail "lintian finds fault with the package:"
    cat "$work/lintian.log" "$work/lintian.err" >&2
elif [ -s "$work/lintian.log" ]; then
    echo "lintian's pedantic remarks:"
    cat "$work/lintian.log"
fi

expected="./usr/games/tavrin
./usr/games/tavrin-tiles
./usr/share/applications/tavrin.desktop
./usr/share/applications/tavrin-photo.desktop
./usr/share/doc/tavrin/changelog.gz
./usr/share/doc/tavrin/copyright
./usr/share/icons/hicolor/scalable/apps/tavrin.svg
./usr/share/man/man6/tavrin-tiles.6.gz
./usr/share/man/man6/tavrin.6.gz
./usr/share/metainfo/org.example.tavrin.metainfo.xml"
for size in 16 32 48 64 128 256; do
    expected+=$'\n'"./usr/share/icons/hicolor/${size}x$size/apps/tavrin.png"
done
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
for needed in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends does not name $needed: $depends"
done

root="$work/root"
mkdir "$root"
dpkg-deb -x "$deb" "$root"

# validate-tree also follows the metainfo's launchable to the launcher in the same tree.
appstreamcli validate-tree --no-net --strict --pedantic --explain "$root" >"$work/appstream.log" \
    2>&1 || {
    fail "AppStream's validator finds fault with what the package installs:"
    cat "$work/appstream.log" >&2
}

desktop="$root/usr/share/applications/tavrin.desktop"
desktop-file-validate "$desktop" || fail "the launcher is not a valid desktop entry"
grep -qx 'Exec=/usr/games/tavrin' "$desktop" || fail "the launcher does not run /usr/games/tavrin"
grep -qx 'Path=/usr/share/tavrin/tiles' "$desktop" || fail "the launcher does not start in the pictures' folder"
grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "the launcher is not in the games menu"
grep -qx 'Icon=tavrin' "$desktop" || fail "the launcher does not show the icon the theme holds"

# The photo's launcher, which file managers offer in "Open with" for the pictures the game reads.
photo="$root/usr/share/applications/tavrin-photo.desktop"
desktop-file-validate "$photo" || fail "the photo's launcher is not a valid desktop entry"
grep -qx 'Exec=/usr/games/tavrin-tiles --play %f' "$photo" ||
    fail "the photo's launcher does not run tavrin-tiles --play on the file given"
grep -qx 'MimeType=image/jpeg;image/png;image/gif;image/bmp;' "$photo" ||
    fail "the photo's launcher does not offer itself for JPEG, PNG, GIF and BMP"
grep -qx 'Name\[it\]=Tavrin con una tua foto' "$photo" ||
    fail "the photo's launcher has not its Italian name"

version=$(dpkg-deb -f "$deb" Version)
gzip -dc "$root/usr/share/doc/tavrin/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's newest entry is not version $version"
metainfo="$root/usr/share/metainfo/org.example.tavrin.metainfo.xml"
[ "$(grep -om1 '<release version="[^"]*"' "$metainfo")" = "<release version=\"$version\"" ] ||
    fail "the metainfo's newest release is not version $version"

gzip -dc "$root/usr/share/man/man6/tavrin.6.gz" | grep -q '/usr/share/tavrin/tiles' ||
    fail "the manual does not say where the pictures are"
for i in $(seq 0 15); do
    [ -s "$root/usr/share/tavrin/tiles/$i.jpg" ] || fail "picture $i.jpg is empty"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "lintian, AppStream and the launcher's validator pass the package, which installs the game," \
    "its pictures, launcher, icons, metadata and manual"
