# SPDX-License-Identifier: MIT
# libjpeg-turbo for Windows, a static library, from Debian's source. Sourced by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

jpeg_prefix=
build_libjpeg() {
    local debian_version
    debian_version=$(apt-cache showsrc libjpeg-turbo | awk '/^Version:/ { print $2; exit }')
    local upstream=${debian_version#*:}
    upstream=${upstream%%-*}
    local options=(
        -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=ON
        -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
    )
    local key
    key=$(cache_key "libjpeg-turbo=$debian_version" "${options[@]}")
    jpeg_prefix=$cache/libjpeg-turbo-$upstream-$key
    if [ -f "$jpeg_prefix/include/jpeglib.h" ]; then
        step "libjpeg-turbo $upstream for Windows: cached in $jpeg_prefix"
        return 0
    fi
    local work
    work=$(mktemp -d "$cache/libjpeg-build.XXXXXX")
    step "Fetching the source of libjpeg-turbo $debian_version"
    local source
    source=$(fetch_source libjpeg-turbo "$debian_version" "$work/source")
    step "Building libjpeg-turbo $upstream for Windows"
    cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
        -DCMAKE_INSTALL_PREFIX="$jpeg_prefix.partial" "${options[@]}"
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build"
    publish "$jpeg_prefix.partial" "$jpeg_prefix"
    rm -rf "$work"
    step "libjpeg-turbo $upstream for Windows: built into $jpeg_prefix"
}
