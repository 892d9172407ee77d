#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the order of the program's libraries: the C++ run-time, the C library and Qt come
# before the picture libraries, so that start-up finds the symbols it binds early in the list.
set -euo pipefail
program=$1

mapfile -t needed < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "The program's libraries, in order: ${needed[*]}"

position() {
    local i
    for i in "${!needed[@]}"; do
        if [[ ${needed[$i]} == "$1".so* ]]; then
            echo "$i"
            return
        fi
    done
    echo "The program does not name $1" >&2
    exit 1
}

first=(libstdc++ libc libQt6Core libQt6Gui libQt6Widgets)
for library in "${first[@]}"; do
    if [ "$(position "$library")" -ge "${#first[@]}" ]; then
        echo "$library is not among the first ${#first[@]} libraries" >&2
        exit 1
    fi
done
for library in libjpeg libpng16; do
    position "$library" >/dev/null
done
echo "The C++ run-time, the C library and Qt come first"
