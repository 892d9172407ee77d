# SPDX-License-Identifier: MIT
# The fresh root itself: laid out from the base with the commit cloned in, entered in namespaces
# of its own, and released. Sourced by scripts/fresh-check.
# shellcheck disable=SC2154 # names that scripts/fresh-check sets

# Unpacks the base root, and clones the commit into root's home and the plain user's.
lay_out_root() {
    mkdir "$rootfs"
    tar -C "$rootfs" -xf "$base"
    cp /etc/resolv.conf "$rootfs/etc/resolv.conf"
    git clone --quiet --no-local --no-checkout "$checkout" "$rootfs/root/tavrin"
    git -C "$rootfs/root/tavrin" -c advice.detachedHead=false checkout --quiet --detach "$commit"
    mkdir -p "$rootfs/home/player"
    cp -a "$rootfs/root/tavrin" "$rootfs/home/player/"
    chown -R 1000:1000 "$rootfs/home/player"
}

# Mounts what a root needs to run programs, then starts the command that follows in it. Run in
# a namespace of its own, so that these mounts are never seen outside it.
# shellcheck disable=SC2016 # a script that runs inside the root
mount_and_enter='
    set -e
    rootfs=$1
    shift
    mount -t proc proc "$rootfs/proc"
    mount -t sysfs sysfs "$rootfs/sys"
    mount -t tmpfs -o mode=755,nosuid dev "$rootfs/dev"
    for node in null zero full random urandom tty; do
        touch "$rootfs/dev/$node"
        mount --bind "/dev/$node" "$rootfs/dev/$node"
    done
    mkdir "$rootfs/dev/shm" "$rootfs/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$rootfs/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$rootfs/dev/pts"
    ln -s pts/ptmx "$rootfs/dev/ptmx"
    ln -s /proc/self/fd "$rootfs/dev/fd"
    ln -s /proc/self/fd/0 "$rootfs/dev/stdin"
    ln -s /proc/self/fd/1 "$rootfs/dev/stdout"
    ln -s /proc/self/fd/2 "$rootfs/dev/stderr"
    exec chroot "$@"
'

# Runs a command in the root with a bare environment, as root or, after --user, as the plain
# user, in its own mount and process namespaces: its mounts and every process it leaves end
# with it. The check waits for it in the background, where a signal to the check is handled at
# once rather than when the command ends.
in_root() {
    local user=0:0 home=/root
    if [ "$1" = --user ]; then
        user=1000:1000
        home=/home/player
        shift
    fi
    "${cores[@]}" unshare --mount --propagation private --pid --fork --kill-child \
        bash -c "$mount_and_enter" mount-and-enter "$rootfs" --userspec="$user" "$rootfs" \
        env -i PATH="$path" HOME="$home" TERM="$term" "$@" </dev/null &
    wait "$!"
}

# Anything whose root is the fresh root: the namespaces each step runs in end it all, and this
# catches whatever got out of them.
kill_inside() {
    local process target
    for process in /proc/[0-9]*; do
        target=$(readlink "$process/root" 2>/dev/null) || continue
        case $target in
            "$rootfs" | "$rootfs"/*) kill -KILL "${process#/proc/}" 2>/dev/null || true ;;
        esac
    done
}

mounts_inside() {
    awk -v root="$rootfs" '$5 == root || index($5, root "/") == 1 { print $5 }' \
        /proc/self/mountinfo | sort -r
}

# Ends whatever still runs in the root and unmounts what is mounted inside it.
release_root() {
    kill_inside
    local mount
    for mount in $(mounts_inside); do
        umount --lazy "$mount"
    done
}

# Puts a new root in place of the one the steps so far have used, from the same base.
fresh_root_again() {
    release_root
    rm -rf --one-file-system "$rootfs"
    lay_out_root
}
