# SPDX-License-Identifier: MIT
# The setup and the uninstaller, for the player and for all users: the files, the shortcuts, the
# registry, and what the game running beside them changes. Sourced by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

expect_installed() {
    local folder=$1 expected
    for expected in tavrin.exe tavrin-tiles.exe tavrin-photo.exe LICENSE.txt Uninstall.exe \
        Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll \
        libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
        imageformats/qjpeg.dll translations/qtbase_it.qm 0.jpg 15.jpg; do
        [ -f "$folder/$expected" ] || fail "not installed: $expected in $folder"
    done
}

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin'
# The Add/Remove Programs entry, each value with the type Windows documents for it.
check_entry() {
    local root=$1 folder=$2 key="$1\\$uninstall_key"
    local -A expected=(
        [DisplayName]='REG_SZ Tavrin'
        [DisplayVersion]="REG_SZ $version"
        [VersionMajor]="REG_DWORD 0x${version%%.*}"
        [Publisher]='REG_SZ Tavrin'
        [DisplayIcon]="REG_SZ $folder\\tavrin.exe,0"
        [InstallLocation]="REG_SZ $folder"
        [UninstallString]="REG_SZ \"$folder\\Uninstall.exe\""
        [QuietUninstallString]="REG_SZ \"$folder\\Uninstall.exe\" /S /REMOVESELF _?=$folder"
        [NoModify]='REG_DWORD 0x1'
        [NoRepair]='REG_DWORD 0x1'
    )
    local name got
    for name in "${!expected[@]}"; do
        got=$(registry_value "$key" "$name")
        [ "$got" = "${expected[$name]}" ] ||
            fail "$key $name is '$got', not '${expected[$name]}'"
    done
    got=$(registry_value "$key" EstimatedSize)
    [[ $got =~ ^REG_DWORD\ 0x[0-9a-f]+$ && $got != 'REG_DWORD 0x0' ]] ||
        fail "$key EstimatedSize is '$got'"
    echo "$key: ${#expected[@]} values as documented, EstimatedSize ${got#REG_DWORD } KB"
}

# Runs the command that a value of the scope's Add/Remove Programs entry holds, as a deployment
# tool does, and returns its exit status: the program in quotes, its options, and _?= with a
# folder, which takes the rest of the line.
run_registered() {
    local command program rest place=
    command=$(registry_value "$1\\$uninstall_key" "$2")
    command=${command#REG_SZ }
    program=${command#\"}
    program=${program%%\"*}
    rest=${command#"\"$program\""}
    if [[ $rest == *'_?='* ]]; then
        place=${rest#*_\?=}
        rest=${rest%%_\?=*}
    fi
    local options=()
    read -ra options <<<"$rest"
    "$wine" "$program" "${options[@]}" ${place:+"_?=$place"}
}

# tavrin-photo as the setup registers it with Explorer, under the scope's root given.
photo_key='Software\Classes\Applications\tavrin-photo.exe'
photo_types=(.jpg .jpeg .png .gif .bmp)
check_photo_registration() {
    local root=$1 folder=$2 type got
    got=$(registry_default "$root\\$photo_key\shell\open\command")
    [ "$got" = "REG_SZ \"$folder\tavrin-photo.exe\" \"%1\"" ] ||
        fail "$root\\$photo_key opens a photo with '$got'"
    got=$(registry_value "$root\\$photo_key" FriendlyAppName)
    [ "$got" = 'REG_SZ Tavrin con una tua foto' ] || fail "$root\\$photo_key is named '$got'"
    for type in "${photo_types[@]}"; do
        [ -n "$(registry_value "$root\\$photo_key\SupportedTypes" "$type")" ] ||
            fail "$root\\$photo_key does not support $type"
        wine_reg query "$root\Software\Classes\\$type\OpenWithList\tavrin-photo.exe" \
            >/dev/null 2>&1 || fail "no \"Open with\" entry for $type under $root"
    done
    echo "$root: \"Open with\" offers tavrin-photo for ${photo_types[*]}"
}

# The classes of both scopes, which the uninstaller must leave as they were before the setup.
save_classes() {
    local root
    for root in HKCU HKLM; do
        wine_reg export "$root\Software\Classes" "$(winepath -w "$1.$root.reg")" /y \
            >/dev/null 2>&1 || fail "reg export of $root\Software\Classes failed"
        iconv -f UTF-16LE -t UTF-8 "$1.$root.reg" | tr -d '\r' >"$1.$root.txt"
    done
}

check_classes_as_before() {
    save_classes "$build/classes-after"
    local root
    for root in HKCU HKLM; do
        diff "$build/classes-before.$root.txt" "$build/classes-after.$root.txt" ||
            fail "the uninstaller left these in $root\Software\Classes"
    done
}

# The uninstaller runs from a copy of itself in the temporary folder, which no running program
# can delete; the system's clean-up of that folder takes it. Anything else left there counts.
list_prefix() {
    (cd "$WINEPREFIX" && find drive_c | sort |
        grep -Ev '^drive_c/users/[^/]+/Temp/~nsu[^/]*\.tmp(/Un\.exe)?$')
}

check_nothing_left() {
    local before=$1
    list_prefix >"$build/files-after.txt"
    diff "$before" "$build/files-after.txt" || fail "the uninstaller left these behind"
    local key
    for key in "HKCU\\$uninstall_key" 'HKCU\Software\Tavrin' \
        "HKLM\\$uninstall_key" 'HKLM\Software\Tavrin'; do
        if wine_reg query "$key" >/dev/null 2>&1; then
            fail "the uninstaller left the registry key $key"
        fi
    done
    echo "nothing left behind"
}

check_installer() {
    local setup_path folder='C:\Giochi\Tavrin' unix_folder
    setup_path=$(winepath -w "$setup")
    unix_folder=$(winepath -u "$folder")
    local user_data own_folder menu
    user_data=$(windows_variable LOCALAPPDATA)
    own_folder=$(winepath -u "$user_data\\Programs\\Tavrin")
    menu=$(winepath -u "$(windows_variable APPDATA)")
    menu="$menu/Microsoft/Windows/Start Menu/Programs"
    local before=$build/files-before.txt
    list_prefix >"$before"
    # Every Windows profile has these keys, which the setup writes under; a fresh Wine prefix has
    # neither, and the uninstaller rightly leaves them.
    wine_reg add 'HKCU\Software\Classes\Applications' /f >/dev/null
    wine_reg add 'HKLM\Software\Classes\Applications' /f >/dev/null
    save_classes "$build/classes-before"

    step "Installing for this user, silently, into $folder, whose parent is new"
    "$wine" "$setup_path" /S "/D=$folder"
    wineserver -w
    expect_installed "$unix_folder"
    [ -f "$menu/Tavrin.lnk" ] || fail "no Start-menu shortcut"
    [ ! -e "$menu/Tavrin/Uninstall.lnk" ] && [ ! -e "$menu/Uninstall.lnk" ] ||
        fail "an uninstall shortcut in the Start menu"
    check_entry HKCU "$folder"
    check_photo_registration HKCU "$folder"

    step "Starting the game from its Start-menu shortcut"
    "$wine" start "$(winepath -w "$menu/Tavrin.lnk")"
    check_board "$unix_folder"
    stop_game

    check_photo_play "$folder" "$menu"

    step "Starting the game with a double-click in its folder"
    start_game_in "$unix_folder"
    check_board "$unix_folder" "$game"

    step "Running the setup and the uninstaller while the game runs"
    local status=0
    "$wine" "$setup_path" /S || status=$?
    [ "$status" -ne 0 ] || fail "the setup reported success over the running game"
    expect_installed "$unix_folder"
    local uninstall_status=0
    run_registered HKCU QuietUninstallString || uninstall_status=$?
    [ "$uninstall_status" -eq 2 ] ||
        fail "the quiet uninstall ended with $uninstall_status beside the running game, not 2"
    expect_installed "$unix_folder"
    check_entry HKCU "$folder" >/dev/null
    echo "the setup ended with $status, the quiet uninstall with $uninstall_status; every file stayed"

    step "Uninstalling by hand while the game runs: the box names the game"
    "$wine" "$(winepath -w "$unix_folder/Uninstall.exe")" "_?=$folder" &
    local uninstaller=$! page box
    page=$(window_of 'Disinstallazione di Tavrin *' "the uninstaller showed no page") || exit 1
    xdotool windowactivate --sync "$page" 2>/dev/null || true
    # The confirmation page's default button uninstalls.
    window_showing '\| &Disinstalla( \||$)' "the uninstaller showed no confirmation page" >/dev/null
    xdotool key Return
    box=$(window_showing 'poi riprova' "the uninstaller showed no box about the open game") ||
        exit 1
    [[ $box == *'| Il gioco Tavrin è aperto: chiudilo, poi riprova.'* ]] ||
        fail "the box about the open game said: $box"
    # Cancel gives up; the page that follows closes with Return.
    xdotool key Escape
    press_return_until_gone 'Disinstallazione di Tavrin *' "$uninstaller"
    wait "$uninstaller" || true
    expect_installed "$unix_folder"
    echo "the box said: ${box##*| }"
    stop_game

    local pictureless='C:\Giochi di Città\Figure già viste'
    step "Starting the game in $pictureless, where no picture is"
    local report=$build/report.txt unix_pictureless
    unix_pictureless=$(winepath -u "$pictureless")
    mkdir -p "$unix_pictureless"
    (cd "$unix_pictureless" && exec timeout "$patience" "$wine" "$folder\\tavrin.exe" 2>"$report") &
    game=$!
    window_of tavrin "the game showed no error box" >/dev/null
    import -window root "$build/report.png"
    # Wine may replace the box's X window while it settles; the key goes to whichever has focus,
    # until the game has ended.
    local deadline=$((SECONDS + patience))
    while kill -0 "$game" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        xdotool key Return
        sleep 1
    done
    status=0
    wait "$game" || status=$?
    game=
    grep -q "Figure già viste" "$report" && grep -q "0.jpg" "$report" ||
        { cat "$report" >&2; fail "the report names neither the picture nor its folder"; }
    grep -q "Avvia Tavrin dal menu Start o dalla sua cartella" "$report" ||
        { cat "$report" >&2; fail "the report does not say where to start the game from"; }
    [ "$status" -eq 1 ] || fail "the game ended with $status, not 1"
    echo "the box reported $(grep -o '[^ ]*0\.jpg[^ ]*' "$report" | head -n 1); exit status 1"
    rm -rf "$(winepath -u 'C:\Giochi di Città')"

    step "Running the setup again, with no folder given: it upgrades $folder"
    "$wine" "$setup_path" /S
    wineserver -w
    expect_installed "$unix_folder"
    [ ! -e "$own_folder" ] || fail "a second copy in $own_folder"
    check_entry HKCU "$folder"

    step "Uninstalling silently, by the entry's quiet command"
    status=0
    run_registered HKCU QuietUninstallString || status=$?
    [ "$status" -eq 0 ] || fail "the quiet uninstall ended with $status"
    wineserver -w
    check_nothing_left "$before"
    check_classes_as_before

    step "Installing for all users, silently"
    local all_folder all_menu
    all_folder=$(windows_variable ProgramW6432)'\Tavrin'
    all_menu=$(winepath -u "$(windows_variable ProgramData)")
    all_menu="$all_menu/Microsoft/Windows/Start Menu/Programs"
    "$wine" "$setup_path" /S /ALLUSERS /DESKTOP
    wineserver -w
    expect_installed "$(winepath -u "$all_folder")"
    [ -f "$all_menu/Tavrin.lnk" ] || fail "no Start-menu shortcut for all users"
    [ -f "$(winepath -u "$(windows_variable PUBLIC)")/Desktop/Tavrin.lnk" ] ||
        fail "no desktop shortcut for all users"
    check_entry HKLM "$all_folder"
    check_photo_registration HKLM "$all_folder"

    step "Uninstalling for all users by hand, by the entry's own command: the last page's words"
    run_registered HKLM UninstallString &
    uninstaller=$!
    page=$(window_of 'Disinstallazione di Tavrin *' "the uninstaller showed no page") || exit 1
    xdotool windowactivate --sync "$page" 2>/dev/null || true
    window_showing '\| &Disinstalla( \||$)' "the uninstaller showed no confirmation page" >/dev/null
    xdotool key Return
    # The page's title and the words under it, both the uninstall's own.
    local last
    last=$(window_showing 'Disinstallazione completata.*Disinstallazione completata' \
        "the uninstaller's last page did not say \"Disinstallazione completata\" twice") || exit 1
    [[ $last != *'Installazione completata'* ]] || fail "the uninstaller's last page said: $last"
    echo "the last page said: $last"
    # The entry's command hands the work to a copy of the uninstaller and ends at once.
    wait "$uninstaller" || true
    press_return_until_gone 'Disinstallazione di Tavrin *'
    wineserver -w
    check_nothing_left "$before"
    check_classes_as_before
}
