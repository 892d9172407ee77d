# SPDX-License-Identifier: MIT
# libpng for Windows, a static library against the static zlib, from Debian's source. Sourced by
# scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

libpng_prefix=
build_libpng() {
    local debian_version
    debian_version=$(apt-cache showsrc libpng1.6 | awk '/^Version:/ { print $2; exit }')
    local upstream=${debian_version#*:}
    upstream=${upstream%%-*}
    # Static, against the static zlib, so that no libpng DLL has to travel with the game either.
    local options=(-DCMAKE_BUILD_TYPE=Release -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF
                   -DZLIB_INCLUDE_DIR="$zlib_prefix/include"
                   -DZLIB_LIBRARY="$zlib_prefix/lib/libz.a")
    local key
    key=$(cache_key "libpng1.6=$debian_version" "${options[@]}")
    libpng_prefix=$cache/libpng-$upstream-$key
    if [ -f "$libpng_prefix/include/png.h" ]; then
        step "libpng $upstream for Windows: cached in $libpng_prefix"
        return 0
    fi
    local work
    work=$(mktemp -d "$cache/libpng-build.XXXXXX")
    step "Fetching the source of libpng $debian_version"
    local source
    source=$(fetch_source libpng1.6 "$debian_version" "$work/source")
    step "Building libpng $upstream for Windows"
    cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
        -DCMAKE_INSTALL_PREFIX="$libpng_prefix.partial" "${options[@]}"
    cmake --build "$work/build" --parallel "$jobs" --target png_static
    mkdir -p "$libpng_prefix.partial/include" "$libpng_prefix.partial/lib"
    cp "$source/png.h" "$source/pngconf.h" "$work/build/pnglibconf.h" \
        "$libpng_prefix.partial/include/"
    cp "$work/build/libpng16.a" "$libpng_prefix.partial/lib/libpng16.a"
    publish "$libpng_prefix.partial" "$libpng_prefix"
    rm -rf "$work"
    step "libpng $upstream for Windows: built into $libpng_prefix"
}
