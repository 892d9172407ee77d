# SPDX-License-Identifier: MIT
# Shared by the commands in scripts/ and bench/: installs the Debian packages a command needs,
# then builds. Sourced, not run.
# shellcheck disable=SC2034 # what it sets, the package lists among them, its commands read

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Every build and test runs this many jobs at once; JOBS overrides the machine's core count.
jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "JOBS must be a positive whole number, not '$jobs'" >&2
    exit 2
fi

# The Debian packages, one list per purpose; packages_for says which lists a command takes.
# Compiling the game, and running it: Qt's platform plugins and its Italian words are loaded at
# run time, and its art is drawn with a font.
build_packages=(cmake make g++ qt6-base-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
                fonts-dejavu-core libjpeg62-turbo-dev libpng-dev zlib1g-dev)
# The suite's check of the Debian package, which is also the README's cpack step: dpkg-shlibdeps
# works out the package's dependencies, and CPack asks file which files are programs. The picture
# decoders' files and the tiles that tavrin-tiles cuts are written and read back by tools no one
# here wrote: Pillow (for Debian's own python3), ImageMagick, netpbm and giflib. The font tests
# take the URW fonts, one of which has digits of different widths.
test_packages=(file dpkg-dev desktop-file-utils python3-pil imagemagick netpbm libgif-dev
               fonts-urw-base35)
# The test command checks the formatting first.
format_packages=(clang-format)
# The package test's checkers: Debian's lintian and AppStream's validator.
package_check_packages=(lintian appstream)
# The X server, the window manager and the tools that read the screen, for tests/xserver.
xserver_test_packages=(xvfb openbox x11-utils imagemagick)
# The Wayland desktop of tests/xserver/on-weston.sh: weston on an X server, Qt's Wayland plugin,
# and the X server's pointer and keys to play through weston.
wayland_test_packages=(weston qt6-wayland xvfb x11-utils xdotool imagemagick)
# A private X server to take the screenshot on, and the tools that find the window and save it.
screenshot_packages=(xvfb x11-utils imagemagick)
# The coverage-guided fuzzer of the picture reader: clang and its libFuzzer; its build holds the
# tests, and so giflib's library.
fuzz_packages=(clang-14 libfuzzer-14-dev libgif-dev)
# The Windows build: the MinGW-w64 cross-compilers, Debian's Qt tools for the host side of Qt's
# cross-build, and apt-get source's unpacker; then Wine, NSIS and the zip tools to package and
# test it, on a private X server with a window manager, read back with xdotool and Python, and
# icoutils to read the programs' resources back.
windows_packages=(ninja-build dpkg-dev ca-certificates
                  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix nasm
                  qt6-base-dev-tools libgl-dev
                  wine wine64 nsis zip unzip icoutils
                  xvfb xauth openbox x11-utils xdotool imagemagick python3)

# Prints, one a line, the packages that the command named first needs.
packages_for() {
    local lists
    case $1 in
        play) lists=(build_packages) ;;
        test) lists=(build_packages test_packages format_packages package_check_packages
                    xserver_test_packages wayland_test_packages) ;;
        screenshot) lists=(build_packages screenshot_packages) ;;
        # The fuzzers' build holds the suite's tests too, and configures only with their tools.
        fuzz) lists=(build_packages test_packages fuzz_packages) ;;
        # The build-time tools are built for this machine, so the game's own build list comes too.
        windows) lists=(build_packages windows_packages) ;;
        *)
            echo "packages_for: no command '$1'" >&2
            return 1
            ;;
    esac
    local list
    for list in "${lists[@]}"; do
        local -n packages=$list
        printf '%s\n' "${packages[@]}"
        unset -n packages
    done | sort -u
}

# Installs what the command named first needs; see ensure_packages.
install_packages_for() {
    local needed
    mapfile -t needed < <(packages_for "$1")
    ensure_packages "${needed[@]}"
}

# When a command sets $log to a file, the installer's and the build's own output go there, and
# only what they are doing is printed. The file is emptied the first time it is written in a run.
log=
log_started=no
start_log() {
    if [ "$log_started" = no ]; then
        mkdir -p "$(dirname "$log")"
        : >"$log"
        log_started=yes
    fi
}

# Runs a command with its output in $log when set; on failure it says which command failed,
# shows the end of that command's own output and the log's name, and stops.
quietly() {
    if [ -z "$log" ]; then
        "$@"
        return
    fi
    start_log
    local output status=0
    output=$(mktemp)
    "$@" >"$output" 2>&1 || status=$?
    cat "$output" >>"$log"
    if [ "$status" -ne 0 ]; then
        echo "Failed: $*" >&2
        echo "Its last lines follow; the whole log is $log" >&2
        tail -n 40 "$output" >&2
        rm -f "$output"
        exit 1
    fi
    rm -f "$output"
}

# Installs the named packages when any is missing: with apt-get as root; otherwise it prints the
# one line to run as root, and stops.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
            grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Tavrin needs Debian packages that are not installed. Install them as root with this" \
            "line (su asks for the root password), then run this command again:" >&2
        echo "su -c 'apt-get update &&" \
            "apt-get install -y --no-install-recommends ${missing[*]}'" >&2
        exit 1
    fi
    echo "Installing Debian packages: ${missing[*]}"
    # Another apt on the machine, such as CI's other half, is waited for rather than failed on.
    quietly apt-get -o DPkg::Lock::Timeout=600 update -q
    quietly env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds into the folder given first, with the CMake options that follow.
build_into() {
    local folder=$1
    shift
    cmake -S "$root" -B "$folder" "$@"
    cmake --build "$folder" --parallel "$jobs"
}

# Builds only the game and its default pictures into the folder given first, with the CMake
# options that follow, printing its progress in a few lines and the build's output into $log.
build_game() {
    local folder=$1
    shift
    echo "Configuring"
    quietly cmake -S "$root" -B "$folder" "$@"
    start_log
    local shown=-1 quarter=-1 line percent
    local on_terminal=no
    [ -t 1 ] && on_terminal=yes
    # Make counts each target's progress from its own start, so only a higher figure is shown;
    # away from a terminal, only the first of each quarter.
    if ! cmake --build "$folder" --parallel "$jobs" --target tavrin default-pictures 2>&1 |
        while IFS= read -r line; do
            printf '%s\n' "$line" >>"$log"
            [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
            percent=${BASH_REMATCH[1]}
            if [ "$on_terminal" = yes ] && [ "$percent" -gt "$shown" ]; then
                printf '\rBuilding %3d%%' "$percent"
                shown=$percent
            elif [ "$on_terminal" = no ] && [ $((percent / 25)) -gt "$quarter" ]; then
                echo "Building $percent%"
                quarter=$((percent / 25))
            fi
        done
    then
        [ "$on_terminal" = yes ] && echo
        echo "The build failed. The whole log is $log; its last lines:" >&2
        tail -n 25 "$log" >&2
        exit 1
    fi
    [ "$on_terminal" = yes ] && echo
    return 0
}

source "$root/scripts/xserver.sh"

# Starts a private X server with the screen given (WIDTHxHEIGHTxDEPTH) on the first free display
# of the ten from the number given second, or from TAVRIN_DISPLAY (100 unless set), and sets
# $display and $server; the caller ends it.
start_x_server() {
    local first=${2:-${TAVRIN_DISPLAY:-100}}
    if ! start_xvfb_between "$1" "$first" $((first + 9)); then
        echo "No free X display from :$first to :$((first + 9))" >&2
        exit 1
    fi
    server=$xvfb_pid
}
