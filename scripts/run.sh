#!/bin/sh
# Installs what is missing, builds the program and the sample data set, and
# runs the program on it in a real window.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
exec ./build/bin/vexmoor "$@"
