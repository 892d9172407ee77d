# SPDX-License-Identifier: MIT
# Shared by the benchmarks: the packages they need and their own Release build, in build-bench/
# so that a development build in build/ is left as it is. Sourced, not run.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/prepare.sh"

bench_folder=$root/build-bench

# Builds the named targets with JOBS jobs at a time (every core by default). Only warnings and
# errors are shown, so that the figures stand alone.
build_bench() {
    echo "Building $* in $bench_folder" >&2
    cmake -S "$root" -B "$bench_folder" --no-warn-unused-cli \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DTAVRIN_BENCH=ON >/dev/null
    cmake --build "$bench_folder" --parallel "${JOBS:-$(nproc)}" --target "$@" >/dev/null
}

# Qt warns on every start when the runtime folder is missing, the build's own drawing of the
# default pictures included; the benchmarks give it a private one.
use_private_runtime_folder() {
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
}
