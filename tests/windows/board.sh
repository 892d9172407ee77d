# SPDX-License-Identifier: MIT
# Starting the game, reading its board back from the screen, and ending it. Sourced by
# scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

# Starts the game as a double-click in Explorer does: in the folder it stands in.
game=
start_game_in() {
    (cd "$1" && exec "$wine" tavrin.exe) &
    game=$!
}

# Reads the board back from the game's window, once the game shows it and has drawn the board. A
# process given second is the game's own, started by start_game_in.
check_board() {
    local pictures=$1 process=${2:-} window
    window=$(window_of Tavrin "the game showed no window" "$process") || exit 1
    local deadline=$((SECONDS + patience))
    until import -window "$window" "$build/window.png" 2>/dev/null &&
        python3 "$root/tests/windows/check-board.py" "$build/window.png" "$pictures" \
            >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.5
    done
    python3 "$root/tests/windows/check-board.py" "$build/window.png" "$pictures"
}

stop_game() {
    "$wine" taskkill /f /im tavrin.exe >/dev/null
    # The shell would report the kill of its own job.
    [ -n "$game" ] && { wait "$game" || true; } 2>/dev/null
    game=
    wineserver -w
}
