# SPDX-License-Identifier: MIT
# Starts Xvfb for the test scripts beside it, and ends it with them: sourced, not run. The script
# keeps its files in $work, and sets on_server_pid to what it runs on the server (a window manager,
# a compositor); when the script ends, however it ends, that ends, then the server, and $work goes.
#
# TAVRIN_TEST_DISPLAYS=FIRST-LAST keeps the server within those display numbers; otherwise the
# server takes the first free one. The screen is 1024 × 768 unless $xvfb_screen says otherwise.

work=$(mktemp -d)
xvfb_pid=
on_server_pid=
display=
display_number=

finish() {
    local status=$?
    trap - EXIT INT TERM HUP
    for pid in $on_server_pid $xvfb_pid; do
        # A test may have left it stopped, when a stopped process would not end.
        kill "$pid" 2>/dev/null
        kill -CONT "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts Xvfb on the display number given, or on any free one; true once it takes connections.
start_server() {
    : >"$work/display"
    # Should the script be killed outright, its parent-death signal still ends the server.
    setpriv --pdeathsig TERM Xvfb ${1:+":$1"} -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" \
        -nolisten tcp -noreset 3>"$work/display" 2>>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 200); do
        if [ -s "$work/display" ]; then
            display_number=$(tr -d '[:space:]' <"$work/display")
            display=":$display_number"
            return 0
        fi
        if ! kill -0 "$xvfb_pid" 2>/dev/null; then
            wait "$xvfb_pid" 2>/dev/null
            xvfb_pid=
            return 1
        fi
        sleep 0.05
    done
    return 1
}

# Sets $display, or says why there is none and stops the script. Within TAVRIN_TEST_DISPLAYS it
# waits for one of them to come free, as long as a suite with more tests at once than displays
# takes to free one; only a range that stays taken, by another checkout or a desktop, stops it.
display_wait_seconds=240
start_xvfb() {
    if [ -n "${TAVRIN_TEST_DISPLAYS:-}" ]; then
        local first=${TAVRIN_TEST_DISPLAYS%-*} last=${TAVRIN_TEST_DISPLAYS#*-} number
        local deadline=$((SECONDS + display_wait_seconds))
        while [ -z "$display" ]; do
            for number in $(seq "$first" "$last"); do
                start_server "$number" && break
            done
            [ -n "$display" ] || [ "$SECONDS" -ge "$deadline" ] && break
            sleep 0.2
        done
        if [ -z "$display" ]; then
            echo "$(basename "$0"): Xvfb did not start: no display of $TAVRIN_TEST_DISPLAYS" \
                 "came free in $display_wait_seconds s; each test on an X server takes one" >&2
            tail -n 5 "$work/xvfb.log" >&2
            exit 1
        fi
    else
        start_server ""
        if [ -z "$display" ]; then
            echo "$(basename "$0"): Xvfb did not start" >&2
            cat "$work/xvfb.log" >&2
            exit 1
        fi
    fi
}
