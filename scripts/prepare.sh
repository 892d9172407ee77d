# Shared by play and test: installs the Debian packages that are missing, then builds.
# Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs the named packages when any is missing: with apt-get as root, otherwise it prints
# the one line to run and stops.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Tavrin needs these Debian packages. Install them, then run this command again:" >&2
        echo "    sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build_packages=(cmake make g++ qt6-base-dev qt6-qpa-plugins libgl-dev
                fonts-dejavu-core dpkg-dev desktop-file-utils)
build_packages+=(libjpeg62-turbo-dev zlib1g-dev)

# Configures and builds into the folder given first, with the CMake options that follow.
build_into() {
    local folder=$1
    shift
    cmake -S "$root" -B "$folder" "$@"
    cmake --build "$folder" --parallel "$(nproc)"
}
