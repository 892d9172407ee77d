# SPDX-License-Identifier: MIT
# The Debian sources that the Windows builds of Qt and the libraries are made from, and the cache
# that keeps each build. Sourced by scripts/windows.
# shellcheck disable=SC2154 # names shared with scripts/windows and its other parts

# apt-get source needs a deb-src entry; it mirrors the machine's own archive, whichever that is,
# so that the sources match the host's Qt exactly.
source_list=/etc/apt/sources.list.d/tavrin-windows-src.sources
add_source_entry() {
    # shellcheck disable=SC2016 # apt-get's own field name, not the shell's
    if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then
        return 0
    fi
    local uris
    uris=$(
        {
            grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | sed 's/^URIs:[[:space:]]*//' || true
            grep -hs '^deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
                sed -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\2/' || true
        } | tr ' ' '\n' | grep -E '/debian/?$' | head -n 1 || true
    )
    if [ -z "$uris" ]; then
        echo "scripts/windows: no Debian archive found in the apt sources" >&2
        exit 1
    fi
    local suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    step "Adding the source entry for $uris $suite"
    cat >"$source_list" <<EOF
Types: deb-src
URIs: $uris
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update -q
}

# Fetches the Debian source of the package given, at the version given, into the folder given.
fetch_source() {
    local package=$1 version=$2 folder=$3
    mkdir -p "$folder"
    (cd "$folder" && apt-get source -q --only-source "$package=$version" >/dev/null)
    find "$folder" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1
}

# The cache key covers what decides the result: the Debian version of the source, the
# toolchain file and the configure line.
cache_key() {
    { cat "$toolchain_file"; printf '%s\n' "$@"; } | sha256sum | cut -c1-12
}

# A run stopped halfway leaves its work folder; the next run clears it.
clear_leftovers() {
    rm -rf "$cache"/*-build.* "$cache"/*.partial
}

# Moves a finished install into its cache folder in one step, so a run stopped halfway leaves
# no half cache behind.
publish() {
    local staged=$1 final=$2
    rm -rf "$final"
    mv "$staged" "$final"
}
