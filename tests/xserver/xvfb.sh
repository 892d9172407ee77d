# SPDX-License-Identifier: MIT
# Starts Xvfb for the test scripts beside it, and ends it with them: sourced, not run. The script
# keeps its files in $work, and sets on_server_pid to what it runs on the server (a window manager,
# a compositor); when the script ends, however it ends, that ends, then the server, and $work goes.
#
# TAVRIN_TEST_DISPLAYS=FIRST-LAST keeps the server within those display numbers; otherwise the
# server takes the first free one. The screen is 1024 × 768 unless $xvfb_screen says otherwise.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xserver.sh"

work=$(mktemp -d)
xvfb_log=$work/xvfb.log
xvfb_pid=
on_server_pid=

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

# Sets $display, or says why there is none and stops the script. Within TAVRIN_TEST_DISPLAYS it
# waits for one of them to come free, as long as a suite with more tests at once than displays
# takes to free one; only a range that stays taken, by another checkout or a desktop, stops it.
display_wait_seconds=240
start_xvfb() {
    local screen=${xvfb_screen:-1024x768x24}
    if [ -n "${TAVRIN_TEST_DISPLAYS:-}" ]; then
        local first=${TAVRIN_TEST_DISPLAYS%-*} last=${TAVRIN_TEST_DISPLAYS#*-}
        local deadline=$((SECONDS + display_wait_seconds))
        until start_xvfb_between "$screen" "$first" "$last"; do
            if [ "$SECONDS" -ge "$deadline" ]; then
                echo "$(basename "$0"): Xvfb did not start: no display of $TAVRIN_TEST_DISPLAYS" \
                     "came free in $display_wait_seconds s; each test on an X server takes one" >&2
                tail -n 5 "$xvfb_log" >&2
                exit 1
            fi
            sleep 0.2
        done
    elif ! start_xvfb_between "$screen"; then
        echo "$(basename "$0"): Xvfb did not start" >&2
        cat "$xvfb_log" >&2
        exit 1
    fi
}
