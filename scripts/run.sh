#!/bin/sh
# Installs what is missing, builds the program and the sample data set, and
# runs the program on it in a real window. The program folder is build/bin
# (drive C:), the sample data folder build/demo/disc (drive D:, which the
# program's korvelan.ini names); the rest of the file system is drive Z:.
# A KORV_DRIVES already set is kept, so the program can be pointed at another
# data folder.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
KORV_DRIVES="${KORV_DRIVES:-C=$PWD/build/bin;D=$PWD/build/demo/disc;Z=/}"
export KORV_DRIVES
exec ./build/bin/vexmoor "$@"
