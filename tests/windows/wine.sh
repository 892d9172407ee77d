# SPDX-License-Identifier: MIT
# The private X server, its window manager and a fresh Wine prefix that the checks run on. Sourced
# by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

# Wine, a private X server with a window manager, and everything they started end with the run,
# however it ends.
wine=/usr/lib/wine/wine64
server=
manager=
wine_home=$build/wine-home
end_services() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
    fi
    [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
}

start_display() {
    start_x_server 1024x768x24 "${TAVRIN_DISPLAY:-130}"
    export DISPLAY=$display
    openbox >"$build/openbox.log" 2>&1 &
    manager=$!
    # The windows are shown once the window manager manages the screen.
    local deadline=$((SECONDS + patience))
    local answer
    until answer=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1) && [[ $answer == *'window id'* ]]; do
        kill -0 "$manager" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] ||
            fail "openbox did not start; the root window's check said '$answer';" \
                "openbox's log: $(tr '\n' ' ' <"$build/openbox.log")"
        sleep 0.1
    done
}

# Wine hides the host's QT_ variables from the programs; WINEQT_ ones reach them as QT_.
start_wine() {
    export WINEPREFIX=$build/wine
    export WINEDEBUG=-all
    # No Mono nor Gecko: nothing here needs them, and Wine would offer to fetch them.
    # Nor the menu builder, which would turn the setup's shortcuts into menu entries and icons.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    export WINEQT_FORCE_STDERR_LOGGING=1
    # Wine and its programs get a home of their own in the build folder, so that what they keep
    # in a home (font caches; menu entries, were the menu builder on) stays out of the builder's,
    # and so that another builder's Wine on the same machine cannot muddle the check of it.
    export HOME=$wine_home XDG_DATA_HOME=$wine_home/.local/share
    export XDG_CONFIG_HOME=$wine_home/.config XDG_CACHE_HOME=$wine_home/.cache
    rm -rf "$WINEPREFIX" "$wine_home"
    mkdir -p "$WINEPREFIX" "$wine_home"
    step "Making a fresh Wine prefix"
    # One server for the whole run spares each program its start-up.
    wineserver -p
    "$wine" wineboot -i >/dev/null 2>&1
}
