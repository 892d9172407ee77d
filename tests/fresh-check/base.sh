# SPDX-License-Identifier: MIT
# The base root of scripts/fresh-check: Debian 12 from the machine's own archive, kept a day.
# Sourced by scripts/fresh-check.

cache=/var/cache/tavrin-fresh
suites=(bookworm bookworm-updates bookworm-security)

# The machine's Debian 12 archive, as one-line apt sources, read from its own apt sources so that
# the root fetches from wherever this machine does.
debian_sources() {
    shopt -s nullglob
    local one_line=(/etc/apt/sources.list.d/*.list) deb822=(/etc/apt/sources.list.d/*.sources)
    shopt -u nullglob
    [ -e /etc/apt/sources.list ] && one_line=(/etc/apt/sources.list "${one_line[@]}")
    {
        if [ ${#one_line[@]} -gt 0 ]; then
            awk '$1 == "deb" {
                     sub(/^[ \t]*deb[ \t]+(\[[^]]*\][ \t]+)?/, "")
                     print "deb " $0
                 }' "${one_line[@]}"
        fi
        if [ ${#deb822[@]} -gt 0 ]; then
            awk '
                function flush(    u, s, i, j, nu, ns) {
                    if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
                        nu = split(uris, u, " ")
                        ns = split(suites, s, " ")
                        for (i = 1; i <= nu; i++)
                            for (j = 1; j <= ns; j++)
                                print "deb", u[i], s[j], components
                    }
                    types = uris = suites = components = enabled = ""
                }
                FNR == 1 { flush() }
                /^[ \t]*#/ { next }
                /^[ \t]*$/ { flush(); next }
                /^[ \t]/ { next }
                {
                    colon = index($0, ":")
                    field = tolower(substr($0, 1, colon - 1))
                    value = substr($0, colon + 1)
                    gsub(/^[ \t]+|[ \t]+$/, "", value)
                    if (field == "types") types = value
                    else if (field == "uris") uris = value
                    else if (field == "suites") suites = value
                    else if (field == "components") components = value
                    else if (field == "enabled") enabled = value
                }
                END { flush() }' "${deb822[@]}"
        fi
    } | awk -v wanted="${suites[*]}" '
            BEGIN { split(wanted, list, " "); for (i in list) keep[list[i]] = 1 }
            $3 in keep' | sort -u
}

# The machine's apt settings for reaching its archive: a proxy, or an archive snapshot whose
# Release files have outlived their Valid-Until.
archive_options() {
    apt-config dump |
        grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' || true
}

ensure_mmdebstrap() {
    command -v mmdebstrap >/dev/null && return 0
    apt-get -o DPkg::Lock::Timeout=600 update -q
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -q --no-install-recommends mmdebstrap
}

# Sets $base to a tarball of the base root: essential packages, apt, git and ca-certificates,
# from the machine's own archive.
make_base() {
    ensure_mmdebstrap
    local sources options
    mapfile -t sources < <(debian_sources)
    if [ ${#sources[@]} -eq 0 ]; then
        echo "The apt sources name no Debian archive for ${suites[*]}" >&2
        return 1
    fi
    mapfile -t options < <(archive_options)
    mkdir -p "$cache"
    local key
    key=$({
        date -u +%F
        printf '%s\n' "${sources[@]}" "${options[@]}"
    } | sha256sum | cut -c 1-16)
    base=$cache/base-$key.tar
    local lock
    exec {lock}>"$cache/lock"
    flock "$lock"
    if (cd "$cache" && sha256sum --check --status "base-$key.tar.sha256" 2>/dev/null); then
        echo "The base root of today is cached: $base"
    else
        rm -f "$base" "$base.sha256" "$cache"/building-*.tar
        mmdebstrap --variant=apt --include=git,ca-certificates \
            "${options[@]/#/--aptopt=}" bookworm "$cache/building-$key.tar" "${sources[@]}"
        mv "$cache/building-$key.tar" "$base"
        (cd "$cache" && sha256sum "base-$key.tar" >"base-$key.tar.sha256")
        find "$cache" -maxdepth 1 -name 'base-*.tar*' ! -name "base-$key.tar*" -delete
    fi
    flock --unlock "$lock"
    exec {lock}>&-
}
