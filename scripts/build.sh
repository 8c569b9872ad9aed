#!/usr/bin/env bash
# Configures (once) and builds into ./build: the targets named as arguments
# (with what they need), or everything when none is named.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  # No debug information and light optimisation: debug information doubles
  # the compile time of a window and the link time, -O2 over -O1 adds half
  # again, and neither the program nor the tests need them. Configure a build
  # directory of your own for debugging.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG"
fi
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
