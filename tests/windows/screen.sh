# SPDX-License-Identifier: MIT
# What the checks read from the screen: windows found by name and the words they show; and how a
# check fails, and how long it waits for Wine. Sourced by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

fail() {
    echo "scripts/windows: $*" >&2
    exit 1
}

# The names of the windows shown now, for a failure's report.
shown_windows() {
    local shown
    xdotool search --onlyvisible --name . 2>/dev/null | while read -r shown; do
        printf '"%s" ' "$(xdotool getwindowname "$shown" 2>/dev/null)"
    done
}

# What Wine and the window manager are doing, for the report of a window that never showed: every
# top-level window, mapped or not, and the state of each Wine process and of openbox.
wine_state() {
    echo "the top-level windows: $(xwininfo -root -children 2>/dev/null | sed -nE 's/^ +(0x)/\1/p' |
        tr '\n' '/')"
    local processes
    processes=$(pgrep -d , -f 'wine|\.exe|openbox') || true
    echo "the processes: $([ -z "$processes" ] ||
        ps -o pid=,stat=,wchan:24=,etime=,args= -p "$processes" | tr -s ' ' | tr '\n' '/')"
}

# Prints the id of the first visible window named as given, once there is one. A search can fail
# while Wine makes or replaces a window, and xdotool's own --sync gives up on the first error, so
# the search is asked again until the deadline; then the failure given second is reported with
# what the last search answered, the windows shown, what Wine was doing and a picture of the
# screen. A process given third is the window's program: should it end first, the check fails at
# once. (Its exit status is its parent's to read, and this runs in a subshell.)
window_of() {
    local name=$1 failure=$2 process=${3:-} started_at=$SECONDS found answer
    local deadline=$((SECONDS + patience))
    answer=$(mktemp)
    while :; do
        found=$(xdotool search --onlyvisible --name "^$name\$" 2>"$answer" | head -n 1) || true
        if [ -n "$found" ]; then
            rm -f "$answer"
            echo "$found"
            return 0
        fi
        if [ -n "$process" ] && ! kill -0 "$process" 2>/dev/null; then
            rm -f "$answer"
            fail "$failure: its program ended after $((SECONDS - started_at)) s, before showing one"
        fi
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.2
    done
    import -window root "$build/no-window.png" 2>/dev/null || true
    local last="no window of that name"
    [ -s "$answer" ] && last=$(tr '\n' ' ' <"$answer")
    rm -f "$answer"
    fail "$failure after $((SECONDS - started_at)) s; the last search found $last;" \
        "the windows shown: $(shown_windows); $(wine_state | tr '\n' ';')" \
        "the screen is in $build/no-window.png"
}

# How long the checks below wait for Wine to show or end something: a guard against a hang, far
# beyond what a loaded two-core machine needs, never a figure a check depends on.
patience=180

# The Windows program that window_texts runs.
make_window_texts() {
    "$triple-gcc-posix" -O2 -Wall -Wextra -Werror -o "$build/window-texts.exe" \
        "$root/tests/windows/window-texts.c"
}

# The words the visible windows show, one line a window: its title, then the texts inside it.
window_texts() {
    "$wine" "$build/window-texts.exe" 2>/dev/null | tr -d '\r'
}

# Prints the line of the first window whose words match the extended regular expression given,
# once one does; polls and fails as window_of does, with the words every window showed last.
window_showing() {
    local words=$1 failure=$2 started_at=$SECONDS line
    local deadline=$((SECONDS + patience))
    while :; do
        line=$(window_texts | grep -E -m 1 -- "$words") || true
        if [ -n "$line" ]; then
            echo "$line"
            return 0
        fi
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.5
    done
    fail "$failure after $((SECONDS - started_at)) s; the windows showed: $(window_texts | tr '\n' '/')"
}

# Presses Return in the window named as given, as a player who reads each page and goes on
# does, until the process given has ended, or with no process given until no such window shows:
# none found twice in a row counts as none, since one search can fail while Wine replaces a
# window. Fails when it has not ended by the deadline.
press_return_until_gone() {
    local name=$1 process=${2:-} deadline=$((SECONDS + patience)) unseen=0 shown
    while if [ -n "$process" ]; then kill -0 "$process" 2>/dev/null; else [ "$unseen" -lt 2 ]; fi
    do
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "\"$name\" did not end in $patience s; the windows showed:" \
                "$(window_texts | tr '\n' '/')"
        shown=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1) || true
        if [ -z "$shown" ]; then
            unseen=$((unseen + 1))
        else
            unseen=0
            xdotool windowactivate --sync "$shown" 2>/dev/null || true
            xdotool key Return
        fi
        sleep 1
    done
}
