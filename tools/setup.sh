#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Tikko in Release and then either installs the plug-ins
# where Linux hosts look for them or runs every test.
#
#   tools/setup.sh install   build both plug-ins and install them into ~/.vst3 and ~/.vst
#   tools/setup.sh test      build everything and run the tests through ctest, then again the
#                            tests that run under AddressSanitizer with UBSan and under
#                            ThreadSanitizer, each built with clang in a folder of its own
set -euo pipefail

mode="${1:-}"
if [[ "$mode" != "install" && "$mode" != "test" ]]; then
    echo "usage: $0 install|test" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TIKKO_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

packages=(cmake ninja-build g++ pkg-config juce-modules-source fst-dev libexpat1-dev)
if [[ "$mode" == "test" ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth x11-utils libxtst-dev fonts-dejavu-core
               clang-14 libclang-rt-14-dev llvm-14)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if (( ${#missing[@]} > 0 )); then
    sudo=""
    if [[ "$(id -u)" != "0" ]]; then
        sudo="sudo"
    fi
    echo "Installing ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [[ "$mode" == "install" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIKKO_BUILD_TESTS=OFF -DTIKKO_BUILD_TOOLS=OFF
    cmake --build "$build" --target Tikko_VST3 Tikko_VST -j "$jobs"
    cmake --install "$build" --prefix "$HOME"
    echo "Installed $HOME/.vst3/tikko.vst3 and $HOME/.vst/tikko.so"
else
    # The sanitizer configurations first, so that the run ends with the full Release summary.
    # Each builds only what runs under it (TIKKO_SANITIZER in CMakeLists.txt); any report fails
    # its test, and a failing ctest ends the script.
    sanitized=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14
               -DCMAKE_CXX_COMPILER=clang++-14 -DTIKKO_BUILD_TESTS=ON -DTIKKO_BUILD_TOOLS=OFF)

    cmake -S "$root" -B "$build-tsan" "${sanitized[@]}" -DTIKKO_SANITIZER=thread
    cmake --build "$build-tsan" --target TikkoConcurrencyTests -j "$jobs"
    ctest --test-dir "$build-tsan" --output-on-failure -j "$jobs"

    cmake -S "$root" -B "$build-asan" "${sanitized[@]}" -DTIKKO_SANITIZER=address
    cmake --build "$build-asan" -j "$jobs"
    ctest --test-dir "$build-asan" --output-on-failure -j "$jobs"

    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIKKO_BUILD_TESTS=ON -DTIKKO_BUILD_TOOLS=ON
    cmake --build "$build" -j "$jobs"
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
fi
