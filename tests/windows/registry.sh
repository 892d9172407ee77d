# SPDX-License-Identifier: MIT
# Questions to Wine: the registry's keys and values, and Windows' environment variables. Sourced by
# scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

# A short question to Wine, asked up to three times: a client that starts just as the last
# server is ending can be turned away, so a failure counts only when it holds. A check that a
# key is gone only takes two seconds longer for it.
asked_again() {
    local attempt
    for attempt in 1 2 3; do
        "$@" && return 0
        [ "$attempt" -lt 3 ] && sleep 1
    done
    return 1
}

wine_reg() {
    asked_again "$wine" reg "$@"
}

# Prints a Windows environment variable's value (a folder's name); fails when it has none.
variable_now() {
    local value
    value=$("$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r') &&
        [ -n "$value" ] && [ "$value" != "%$1%" ] && printf '%s\n' "$value"
}

windows_variable() {
    asked_again variable_now "$1" || fail "Wine gave no value for %$1%"
}

# One value of a registry key as reg query shows it: its type, a blank and its data.
registry_value() {
    wine_reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2  *\(REG_[A-Z_]*\)  *\(.*\)\$/\1 \2/p"
}

# The default value of a registry key, as registry_value shows a value.
registry_default() {
    wine_reg query "$1" /ve 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *([^)]*)  *\(REG_[A-Z_]*\)  *\(.*\)$/\1 \2/p'
}
