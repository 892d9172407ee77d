# SPDX-License-Identifier: MIT
# The checks that scripts/fresh-check runs in the fresh root, one function a step. Sourced by
# scripts/fresh-check.
# shellcheck disable=SC2034,SC2154 # names shared with scripts/fresh-check

# The installer's output goes to a log; it is shown when the install fails.
install_logged() {
    local name=$1
    shift
    if ! in_root "$@" >"$work/$name.log" 2>&1; then
        tail -n 40 "$work/$name.log"
        return 1
    fi
    grep -E 'newly installed|^Need to get|^After this operation' "$work/$name.log" || true
}

plain_user_is_told() {
    local output status=0
    output=$(in_root --user bash -c 'cd ~/tavrin && scripts/play' 2>&1) || status=$?
    printf '%s\n' "$output"
    if [ "$status" -eq 0 ]; then
        echo "scripts/play went on as a plain user without its packages" >&2
        return 1
    fi
    local lines
    mapfile -t lines < <(grep "^su -c '" <<<"$output" || true)
    if [ ${#lines[@]} -ne 1 ]; then
        echo "scripts/play gave the plain user ${#lines[@]} lines to run as root, not one" >&2
        return 1
    fi
    given_line=${lines[0]}
}

# Runs as the root's first process, so that the server and the game end with it on any path.
# The line the plain user was given has run by now, so play must find nothing left to install.
# play builds before it starts the game, as slowly as the machine's load makes it: it is given up
# on only when neither it nor its build log has said anything new for 30 minutes.
# shellcheck disable=SC2016 # a script that runs inside the root
watch_play='
    set -u
    first=$1
    cd ~/tavrin
    said=$(mktemp)
    trap "cat \"\$said\"" EXIT
    source scripts/prepare.sh
    start_x_server 1024x768x24 "$first"
    DISPLAY=$display scripts/play >"$said" 2>&1 &
    play=$!
    progress=
    until DISPLAY=$display xwininfo -name Tavrin 2>/dev/null | grep -q "Map State: IsViewable"
    do
        if ! kill -0 "$play" 2>/dev/null; then
            wait "$play"
            echo "scripts/play ended, with status $?, before the Tavrin window was shown" >>"$said"
            exit 1
        fi
        now=$(stat -c %s "$said" build/play.log 2>/dev/null | tr "\n" " ")
        if [ "$now" != "$progress" ]; then
            progress=$now
            deadline=$((SECONDS + 1800))
        elif [ "$SECONDS" -ge "$deadline" ]; then
            echo "No Tavrin window, and nothing new from scripts/play, in 30 minutes" >>"$said"
            exit 1
        fi
        sleep 0.5
    done
    kill "$play" "$server"
    wait
    echo "The Tavrin window was shown on $display; the game and the server are closed" >>"$said"
    if grep -q "^Installing" "$said"; then
        echo "scripts/play installed what the line given to the plain user left out" >>"$said"
        exit 1
    fi
'

install_steps() {
    in_root bash -c 'cd ~/tavrin/build && cpack &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./tavrin_*_amd64.deb' \
        >"$work/install-steps.log" 2>&1 || {
        tail -n 40 "$work/install-steps.log"
        return 1
    }
    grep -E 'CPack: - package: |newly installed' "$work/install-steps.log"
    # Debian's games live in /usr/games, which a user's PATH has and the bare one here does not.
    in_root bash -c 'ls /usr/games/tavrin /usr/games/tavrin-tiles /usr/share/tavrin/tiles/15.jpg &&
        test -x /usr/games/tavrin && test -x /usr/games/tavrin-tiles'
}

windows_installs_its_packages() {
    fresh_root_again
    if ! in_root bash -c 'cd ~/tavrin && scripts/windows --host-tools' >"$work/windows.log" 2>&1
    then
        tail -n 40 "$work/windows.log"
        return 1
    fi
    grep -E '^== |^Installing' "$work/windows.log"
}
