#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a C host against it, once
# through pkg-config and once through CMake's find_package.
set -euo pipefail
build=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
libdir=$(find "$work/prefix" -name 'quenmath.pc' -printf '%h\n' | head -n 1)

export PKG_CONFIG_PATH="$libdir"
cc -o "$work/demo_pc" "$source_dir/examples/demo.c" $(pkg-config --cflags --libs quenmath) -lm
LD_LIBRARY_PATH="$(pkg-config --variable=libdir quenmath)" "$work/demo_pc" >/dev/null

mkdir -p "$work/consumer"
cp "$source_dir/examples/demo.c" "$work/consumer/"
cat >"$work/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(consumer C)
find_package(quenmath REQUIRED)
add_executable(demo demo.c)
target_link_libraries(demo PRIVATE quenmath::quenmath m)
CMAKE
cmake -S "$work/consumer" -B "$work/consumer/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer/build" >/dev/null
"$work/consumer/build/demo" >/dev/null
echo "installed package builds and runs a host through pkg-config and find_package"
