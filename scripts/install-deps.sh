#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Quorvane needs.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build git clang-format qt6-image-formats-plugins
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libsqlite3-dev libssl-dev
  libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-eng
  libgumbo-dev
  libxcb1-dev libxcb-xtest0-dev libxcb-record0-dev libxcb-keysyms1-dev libxcb-xkb-dev libxcb-xinput-dev
  libxkbcommon-dev libxkbcommon-x11-dev
  libgtest-dev libgmock-dev googletest
  xvfb xauth x11-utils x11-xkb-utils xclip xdotool openbox dbus dbus-bin dbus-daemon dbus-x11 zenity
  fonts-dejavu-core desktop-file-utils xdg-utils shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
