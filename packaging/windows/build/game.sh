# SPDX-License-Identifier: MIT
# The build-time tools for this machine, then Tavrin cross-built for Windows, its zip and its setup.
# Sourced by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

# tavrin-art draws the pictures while the game builds, so it is built for this machine.
build_host_tools() {
    step "Building the build-time tools for this machine"
    cmake --fresh --preset host-tools >/dev/null
    cmake --build --preset host-tools --parallel "$jobs"
}

cross_build_game() {
    step "Cross-building Tavrin for Windows"
    TAVRIN_WINDOWS_ROOT="$qt_prefix;$jpeg_prefix;$zlib_prefix;$libpng_prefix" \
        cmake --fresh --preset windows >/dev/null
    cmake --build --preset windows --parallel "$jobs"
    step "Packaging the zip and the installer"
    rm -f "$zip" "$setup"
    cpack --preset windows >/dev/null
    local package
    for package in "$zip" "$setup"; do
        [ -f "$package" ] || { echo "scripts/windows: $package was not made" >&2; exit 1; }
        echo "$package: $(du -h "$package" | cut -f1)"
    done
}
