#!/usr/bin/env bash
# Builds Corvena's Debian package: build/corvena_VERSION_ARCH.deb, to be
# installed with `apt install ./corvena_*.deb` on each Debian 12 machine,
# and beside it build/corvena-dbgsym_VERSION_ARCH.deb, the debugging
# symbols of its programs; then checks both with lintian.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build
rm -f corvena_*.deb corvena-dbgsym_*.deb
cpack -G DEB
ls -l "$(pwd)"/corvena_*.deb "$(pwd)"/corvena-dbgsym_*.deb
# Debian's own checker of packages: an error fails the package
lintian --fail-on error corvena_*.deb corvena-dbgsym_*.deb
