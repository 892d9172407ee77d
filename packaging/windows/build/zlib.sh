# SPDX-License-Identifier: MIT
# zlib for Windows, a static library, from Debian's source. Sourced by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

zlib_prefix=
build_zlib() {
    local debian_version
    debian_version=$(apt-cache showsrc zlib | awk '/^Version:/ { print $2; exit }')
    local upstream=${debian_version#*:}
    upstream=${upstream%%.dfsg*}
    upstream=${upstream%%-*}
    local options=(-DCMAKE_BUILD_TYPE=Release)
    local key
    key=$(cache_key "zlib=$debian_version" "${options[@]}")
    zlib_prefix=$cache/zlib-$upstream-$key
    if [ -f "$zlib_prefix/lib/libz.a" ]; then
        step "zlib $upstream for Windows: cached in $zlib_prefix"
        return 0
    fi
    local work
    work=$(mktemp -d "$cache/zlib-build.XXXXXX")
    step "Fetching the source of zlib $debian_version"
    local source
    source=$(fetch_source zlib "$debian_version" "$work/source")
    step "Building zlib $upstream for Windows"
    cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
        -DCMAKE_INSTALL_PREFIX="$zlib_prefix.partial" "${options[@]}"
    cmake --build "$work/build" --parallel "$jobs" --target zlibstatic
    # Only the static library is kept, under the name the game's build looks for, so that no
    # zlib DLL has to travel with the game.
    mkdir -p "$zlib_prefix.partial/include" "$zlib_prefix.partial/lib"
    cp "$source/zlib.h" "$work/build/zconf.h" "$zlib_prefix.partial/include/"
    cp "$work/build/libzlibstatic.a" "$zlib_prefix.partial/lib/libz.a"
    publish "$zlib_prefix.partial" "$zlib_prefix"
    rm -rf "$work"
    step "zlib $upstream for Windows: built into $zlib_prefix"
}
