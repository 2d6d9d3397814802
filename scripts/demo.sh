#!/usr/bin/env bash
# Installs what the build needs, builds the library and runs the demo host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQEN_BUILD_TESTS=OFF
cmake --build build/release
build/release/examples/quenmath-demo
