#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on an X server of its own, Xvfb managed by openbox, the way a desktop shows the
# program: a free display, a window manager that frames, titles and activates the windows. Both
# end when the command ends, however it ends, and the command's status is the script's.
#
#     on-xserver.sh COMMAND [ARGUMENT...]
#
# TAVRIN_TEST_DISPLAYS=FIRST-LAST keeps the server within those display numbers (xvfb.sh).
set -uo pipefail

for tool in Xvfb openbox xprop xwininfo import setpriv; do
    if ! command -v "$tool" >/dev/null; then
        echo "on-xserver.sh: $tool is missing; the X server tests need the packages" \
             "xvfb, openbox, x11-utils and imagemagick" >&2
        exit 1
    fi
done

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb

# The window manager as it comes, not as this machine's user set it up.
mkdir -p "$work/config" "$work/data"
DISPLAY=$display XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    setpriv --pdeathsig TERM openbox --sm-disable >"$work/openbox.log" 2>&1 &
on_server_pid=$!
managed=no
for _ in $(seq 200); do
    if DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        managed=yes
        break
    fi
    kill -0 "$on_server_pid" 2>/dev/null || break
    sleep 0.05
done
if [ "$managed" != yes ]; then
    echo "on-xserver.sh: openbox did not start on $display" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# A session bus of this machine's desktop could take the menu bar out of the window into its
# global menu; the private desktop has none, and the test is told so rather than left to look
# for one.
mkdir -m 700 "$work/runtime"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus" \
    setpriv --pdeathsig TERM "$@" &
command_pid=$!
wait "$command_pid"
status=$?
# A window the window manager never mapped fails a test: say what became of it.
if [ "$status" -ne 0 ]; then
    if kill -0 "$on_server_pid" 2>/dev/null; then
        echo "on-xserver.sh: openbox was running: $(ps -o stat=,wchan:32= -p "$on_server_pid")" >&2
    else
        echo "on-xserver.sh: openbox had ended during the test" >&2
    fi
    [ -s "$work/openbox.log" ] && sed 's/^/openbox: /' "$work/openbox.log" >&2
fi
exit "$status"
