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
  qpdf poppler-utils zip unzip curl
)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  # A tool that is already on the PATH from elsewhere (Node.js, say) counts.
  case "$pkg" in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  sudo_if_needed apt-get update -qq
  sudo_if_needed apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages, again only when the lock file changed since the last install.
if [ -f package-lock.json ]; then
  stamp=node_modules/.orbela-lock-stamp
  if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
    echo "Installing npm packages"
    npm ci --omit=optional --no-audit --no-fund
    cp package-lock.json "$stamp"
  fi
fi
