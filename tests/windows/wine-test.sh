#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How ctest runs the Windows build's tests: the program given under Wine, its output and status
# passed on, save two of Wine's own failures, which say nothing of the program. Now and then Wine
# kills a program with SIGKILL as it ends, after its last line, or a program ends before its
# first. Every test here is a Qt Test program, which prints a banner before its first test and
# its totals after its last: a program killed after totals of no failure passed; one that printed
# nothing at all is run once more. Usage: wine-test.sh PROGRAM [ARGUMENT...]
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT

# The output goes to a file that a reader follows, not to a pipe: the helper programs that Wine
# starts for a program (its desktop's, its services) inherit the program's output and outlive it,
# and a pipe would stay open, the reader waiting, until they end.
status=0
run() {
    : >"$output"
    /usr/lib/wine/wine64 "$@" >"$output" 2>&1 &
    local program=$!
    tail --lines=+1 --follow --sleep-interval=0.1 --pid="$program" "$output" &
    local reader=$!
    status=0
    wait "$program" || status=$?
    wait "$reader"
}

run "$@"
if [ "$status" -ne 0 ] && [ ! -s "$output" ]; then
    echo "wine-test.sh: $1 ended with status $status before printing anything; running it again"
    run "$@"
fi
killed=$((128 + 9))
if [ "$status" -eq "$killed" ] && tail -n 2 "$output" | grep -q '^Totals: [0-9]* passed, 0 failed,' &&
    tail -n 1 "$output" | grep -q '^\*\*\*\*\*\*\*\*\* Finished testing of '; then
    echo "wine-test.sh: Wine killed $1 as it ended, after its totals; it passed"
    status=0
fi
exit "$status"
