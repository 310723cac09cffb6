#!/usr/bin/env bash
# Installs, with apt-get, whatever of Corvena's build and test dependencies
# this Debian 12 machine lacks. Needs root when something is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-charts-dev            # the charts of the main window's dashboard
    libqt6opengl6-dev         # Qt Charts' CMake files need Qt OpenGL's (Debian's package does not bring them)
    qt6-translations-l10n     # Qt's own dialogs and tool tips in Portuguese
    firebird-dev libfbclient2
    libsodium-dev             # the users' passwords as Argon2id hashes
    firebird3.0-server-core   # the embedded engine (libEngine12)
    firebird3.0-server        # the server binary for several workstations and its tests
    firebird3.0-utils
    poppler-utils             # pdftotext, used by the report tests
    libcups2-dev              # raw print jobs for the dot-matrix printer
    cups-daemon cups-client   # the slip tests' own print server (cupsd, lpadmin)
    fonts-dejavu-core fonts-dejavu-extra  # DejaVu Sans Mono, carried in the program for the painted slips
    fonts-urw-base35          # Ghostscript's fonts, as on an office's machine that prints through CUPS
    lintian man-db            # Debian's checker of packages (package.sh, tests/packaging), man for the manual pages
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Instalando: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # the server package asks for a SYSDBA password; keep its defaults
    echo "firebird3.0-server shared/firebird/enabled boolean false" | debconf-set-selections 2>/dev/null || true
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
