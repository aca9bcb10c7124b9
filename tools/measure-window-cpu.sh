#!/usr/bin/env bash
# Measures what the plug-in's open window costs the host: the CPU time per second of the host
# process (and of the X server beside it) with the window closed, open and idle, and open while
# the transport plays, for each format. The window test program does the measuring in an Xvfb of
# its own (TikkoWindowTests --measure-cpu), so no display is needed.
#
#   tools/measure-window-cpu.sh [seconds per phase, default 5] [vst2|vst3|both, default both]
#
# Uses the build in $TIKKO_BUILD_DIR (default ./build), configured as tools/setup.sh test does;
# it builds the plug-ins and the test program first when they are out of date.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TIKKO_BUILD_DIR:-$root/build}"
seconds="${1:-5}"
formats="${2:-both}"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIKKO_BUILD_TESTS=ON
fi

cmake --build "$build" --target TikkoWindowTests -j "$(nproc)" >/dev/null
"$build/tests/host/TikkoWindowTests" --measure-cpu "$seconds" "$formats"
