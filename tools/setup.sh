#!/usr/bin/env bash
# Installs what the build, the program and the tests need, and only what is
# missing, so that a second run is quick. Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config
  libcpp-httplib-dev libssl-dev zlib1g-dev libsimdjson-dev nlohmann-json3-dev libzip-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libdbus-1-dev
  libgtest-dev libbenchmark-dev dbus-daemon
  nodejs npm
  chromium xvfb xauth imagemagick libx11-dev
  qpdf poppler-utils zip unzip curl zbar-tools
  fonts-noto-cjk python3
  # LibreOffice reads the CSV exports back as a spreadsheet program would and
  # prints the legacy import's PDF fixtures; openpyxl (.xlsx) and xlwt (.xls)
  # write its workbooks.
  libreoffice-calc-nogui python3-openpyxl python3-xlwt
)

. tools/apt-missing.sh
install_missing_packages "${APT_PACKAGES[@]}"

# npm packages, again only when the lock file changed since the last install.
if [ -f package-lock.json ]; then
  stamp=node_modules/.orbela-lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
    echo "Installing npm packages"
    npm ci --omit=optional --no-audit --no-fund
    cp package-lock.json "$stamp"
  fi
fi
