# SPDX-License-Identifier: MIT
# The unpacked zip: the game started from it, and the programs' and the setup's resources. Sourced
# by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

check_zip() {
    step "Starting the game from the unpacked zip with a double-click"
    local unpacked=$WINEPREFIX/drive_c/unpacked
    rm -rf "$unpacked"
    unzip -q "$zip" -d "$unpacked"
    local folder=$unpacked/tavrin-$version-win64
    start_game_in "$folder"
    check_board "$folder" "$game"
    stop_game
    step "The programs' and the setup's resources"
    python3 "$root/tests/windows/check-resources.py" --program "$folder/tavrin.exe" "$version"
    python3 "$root/tests/windows/check-resources.py" --program "$folder/tavrin-tiles.exe" "$version"
    python3 "$root/tests/windows/check-resources.py" --program "$folder/tavrin-photo.exe" "$version"
    python3 "$root/tests/windows/check-resources.py" "$setup" "$version"
    rm -rf "$unpacked"
}
