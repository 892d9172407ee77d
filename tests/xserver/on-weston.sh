#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a Wayland desktop of its own: weston's desktop shell, drawn by weston's X11
# back end into an Xvfb of its own, so that what the player sees is read from the X server's
# screen and the pointer and keys given to the X server reach weston as a player's would. Both
# end when the command ends, however it ends, and the command's status is the script's.
#
#     on-weston.sh COMMAND [ARGUMENT...]
#
# The command runs with WAYLAND_DISPLAY naming weston's socket, DISPLAY the X server under it and
# TAVRIN_TEST_COMPOSITOR_PID weston's process, which a test may stop and continue.
# TAVRIN_TEST_DISPLAYS=FIRST-LAST keeps the X server within those display numbers (xvfb.sh).
set -uo pipefail

for tool in Xvfb weston xwininfo xdotool import setpriv; do
    if ! command -v "$tool" >/dev/null; then
        echo "on-weston.sh: $tool is missing; the Wayland tests need the packages" \
             "xvfb, weston, qt6-wayland, x11-utils, xdotool and imagemagick" >&2
        exit 1
    fi
done

# weston's X11 back end follows the pointer by how far it moves, and takes its place afresh only
# when it enters weston's window; a strip of screen below the window lets the pointer leave it.
xvfb_screen=1024x800x24
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb

# weston as it comes, without this machine's weston.ini, never locking the screen for idleness,
# in one window at the top left of the X server's screen.
mkdir -m 700 "$work/runtime"
socket=tavrin-desktop-$display_number
DISPLAY=$display XDG_RUNTIME_DIR="$work/runtime" \
    setpriv --pdeathsig TERM weston --no-config --backend=x11-backend.so --socket="$socket" \
    --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
on_server_pid=$!
# Ready once its socket takes connections and its window stands on the X server; the deadline
# only keeps a weston that never comes up from hanging the suite.
ready=no
for _ in $(seq 600); do
    if [ -S "$work/runtime/$socket" ] &&
        DISPLAY=$display xwininfo -root -children 2>/dev/null | grep -q '1024x768+0+0'; then
        ready=yes
        break
    fi
    kill -0 "$on_server_pid" 2>/dev/null || break
    sleep 0.05
done
if [ "$ready" != yes ]; then
    echo "on-weston.sh: weston did not start on $display" >&2
    cat "$work/weston.log" >&2
    exit 1
fi

# No session bus of this machine's desktop either, as on-xserver.sh says.
DISPLAY=$display WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$work/runtime" \
    TAVRIN_TEST_COMPOSITOR_PID=$on_server_pid DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus" \
    setpriv --pdeathsig TERM "$@" &
command_pid=$!
wait "$command_pid"
status=$?
# The end of what weston said goes with a failure, where it may name a protocol error.
[ "$status" -ne 0 ] && tail -n 20 "$work/weston.log" >&2
exit "$status"
