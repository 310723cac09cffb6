#!/usr/bin/env bash
# Builds Corvena's Debian package: build/corvena_VERSION_ARCH.deb, to be
# installed with `apt install ./corvena_*.deb` on each Debian 12 machine.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build
rm -f corvena_*.deb
cpack -G DEB
ls -l "$(pwd)"/corvena_*.deb
