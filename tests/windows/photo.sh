# SPDX-License-Identifier: MIT
# "Tavrin con una tua foto": a photo chosen in the dialog, and opened as Explorer opens it. Sourced
# by scripts/windows.
# shellcheck disable=SC2034,SC2154 # names shared with scripts/windows and its other parts

# A photo of the project's own, with a corner of its own so that every tile differs.
make_photo() {
    convert -size 480x360 gradient:'#c03020-#2040c0' -fill '#f0d060' \
        -draw 'circle 120,100 170,150' "$1"
}

# The set a photo made, the only one in the player's sets.
data_folder=
sets_folder=
only_set() {
    local found
    found=$(find "$sets_folder" -mindepth 1 -maxdepth 1 -type d -regextype posix-extended \
        -regex '.*/[0-9a-f]{16}')
    # shellcheck disable=SC2012 # the names, for a person to read
    [ "$(printf '%s\n' "$found" | grep -c .)" -eq 1 ] ||
        fail "the player's sets are not one: $(ls -A "$sets_folder" 2>/dev/null | tr '\n' ' ')"
    echo "$found"
}

check_photo_play() {
    local folder=$1 menu=$2
    data_folder=$(winepath -u "$(windows_variable LOCALAPPDATA)\tavrin")
    sets_folder=$data_folder/sets
    rm -rf "$data_folder"
    local photo='C:\Foto\gita al lago.jpg' unix_photo
    unix_photo=$(winepath -u "$photo")
    mkdir -p "$(dirname "$unix_photo")"
    make_photo "$unix_photo"

    step "Choosing a photo in the dialog of the Start-menu shortcut \"Tavrin con una tua foto\""
    [ -f "$menu/Tavrin con una tua foto.lnk" ] || fail "no Start-menu shortcut for a photo"
    "$wine" start "$(winepath -w "$menu/Tavrin con una tua foto.lnk")"
    local dialog title='Scegli una foto per Tavrin'
    dialog=$(window_of "$title" "the shortcut showed no dialog") || exit 1
    # Wine's own dialog opens with the file name's field focused; the path names the photo whole.
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 20 "$photo"
    xdotool key Return
    # A set appears whole, in one rename, before the game starts on it.
    local deadline=$((SECONDS + patience))
    until [ -n "$(find "$sets_folder" -mindepth 1 -maxdepth 1 -type d 2>/dev/null)" ]; do
        [ "$SECONDS" -lt "$deadline" ] || fail "the photo chosen made no set; the data folder" \
            "holds: $(cd "$data_folder" 2>/dev/null && find . | tr '\n' ' '); the windows shown:" \
            "$(shown_windows)"
        sleep 0.2
    done
    local made
    made=$(only_set)
    check_board "$made"
    stop_game

    step "Opening the photo with tavrin-photo as Explorer does, by the command registered"
    # The same photo under another name, in a folder whose name is not ASCII, passed as the
    # command registered says: the program, then the photo as one argument.
    local renamed='C:\Foto di Città\lago già visto.jpg'
    mkdir -p "$(dirname "$(winepath -u "$renamed")")"
    cp "$unix_photo" "$(winepath -u "$renamed")"
    "$wine" "$folder\tavrin-photo.exe" "$renamed" &
    game=$!
    check_board "$made"
    stop_game
    [ "$(only_set)" = "$made" ] || fail "the photo opened twice made a second set"
    echo "one set, $(basename "$made"), for the photo chosen and the photo opened"
    # The player's data is the player's: the uninstaller leaves it, and the check of what the
    # uninstaller leaves starts from a prefix without it.
    rm -rf "$(winepath -u 'C:\Foto')" "$(winepath -u 'C:\Foto di Città')" "$data_folder"
}
