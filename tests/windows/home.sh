# SPDX-License-Identifier: MIT
# What Wine wrote into the home it was given. Sourced by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

# Wine's menu builder would turn the setup's shortcuts into menu entries, desktop entries and
# icons in the home; with it turned off, none may be there.
check_home() {
    local written
    written=$(cd "$wine_home" && find . -not -type d \( -path './.local/share/applications/*' \
        -o -path './.local/share/desktop-directories/*' -o -path './.local/share/icons/*' \
        -o -path './.local/share/mime/*' -o -path './.config/menus/*' \) -print)
    [ -z "$written" ] || fail "Wine's menu builder wrote into the home: $written"
    echo "no menu entry, desktop entry, icon or MIME type in Wine's home" \
        "($(find "$wine_home" -type f | wc -l) other files, all in the build folder)"
}
