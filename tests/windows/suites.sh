# SPDX-License-Identifier: MIT
# The test suites under Wine, on the offscreen platform and on the windows one. Sourced by
# scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

run_suites() {
    local qt_bin mingw_runtime
    qt_bin=$(winepath -w "$qt_prefix/bin")
    mingw_runtime=$(dirname "$("$triple-g++-posix" -print-file-name=libstdc++-6.dll)")
    WINEPATH="$qt_bin;$(winepath -w "$mingw_runtime");$(winepath -w "/usr/$triple/lib")"
    export WINEPATH

    step "The test suites under Wine, on the offscreen platform"
    WINEQT_QPA_PLATFORM=offscreen \
    WINEQT_QPA_FONTDIR=$(winepath -w /usr/share/fonts/truetype/dejavu) \
        ctest --preset windows --parallel "$jobs"
    # Windows has one active window at a time: suites side by side would take it from each other.
    step "The test suites under Wine, on the windows platform"
    WINEQT_QPA_PLATFORM=windows ctest --preset windows
    unset WINEPATH
    # From here on the server ends when its programs do, so that wineserver -w can wait for them.
    # The next program must start a server of its own, not reach the one that is ending.
    wineserver -k
    wineserver -w
}
