# SPDX-License-Identifier: MIT
# Starts a private Xvfb, for the commands in scripts/ (through prepare.sh) and for the X server
# tests (through tests/xserver/xvfb.sh), each with its own choice of displays. Sourced, not run.

# Starts Xvfb with the screen given (WIDTHxHEIGHTxDEPTH) on the first display from the number
# given second to the one given third that it can take, or, with no numbers given, on a free one
# that Xvfb picks itself. True once the server takes connections, with $display (":N"),
# $display_number and $xvfb_pid set; the caller ends the server. False when no display tried
# could be had. Xvfb's own messages are added to $xvfb_log when that is set.
# shellcheck disable=SC2034 # the caller reads what it sets
start_xvfb_between() {
    local screen=$1 numbers=("") number ready
    [ $# -ge 3 ] && mapfile -t numbers < <(seq "$2" "$3")
    ready=$(mktemp)
    for number in "${numbers[@]}"; do
        : >"$ready"
        # Xvfb writes its display number to the descriptor once it takes connections, and ends
        # at once when the display is taken. Should the shell that started it be killed
        # outright, its parent-death signal still ends the server.
        setpriv --pdeathsig TERM Xvfb ${number:+":$number"} -displayfd 3 -screen 0 "$screen" \
            -nolisten tcp -noreset 3>"$ready" >/dev/null 2>>"${xvfb_log:-/dev/null}" &
        xvfb_pid=$!
        # A minute is a guard against a server that neither starts nor ends.
        for _ in $(seq 1200); do
            [ -s "$ready" ] || ! kill -0 "$xvfb_pid" 2>/dev/null && break
            sleep 0.05
        done
        if [ -s "$ready" ]; then
            display_number=$(tr -d '[:space:]' <"$ready")
            display=:$display_number
            rm -f "$ready"
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=
    done
    rm -f "$ready"
    return 1
}
