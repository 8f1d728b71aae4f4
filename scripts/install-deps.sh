#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Quorvane needs.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build lld git clang-format ccache qt6-image-formats-plugins
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6 qt6-tools-dev qt6-l10n-tools
  libsqlite3-dev libssl-dev
  libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-eng
  libgumbo-dev
  libxcb1-dev libxcb-res0-dev libxcb-xfixes0-dev libxcb-xtest0-dev libxcb-record0-dev libxcb-keysyms1-dev libxcb-xkb-dev libxcb-xinput-dev
  libxkbcommon-dev libxkbcommon-x11-dev
  libgtest-dev libgmock-dev googletest
  xvfb xauth x11-utils x11-xkb-utils xclip xdotool openbox dbus dbus-bin dbus-daemon dbus-x11 zenity xterm
  fonts-dejavu-core desktop-file-utils xdg-utils shared-mime-info
  # The fonts tests choose (DejaVu Sans) and check layouts in (tests/support/TestFonts: the defaults of common
  # desktops). With Noto Sans installed, Debian's fontconfig makes it the default sans-serif font.
  fonts-noto-core fonts-liberation2 fonts-cantarell
  # The sanitized build and the fuzz harnesses (scripts/test-sanitized.sh, fuzz/run.sh): Debian 12's clang 14
  # cannot compile the project (libstdc++ 12's <source_location>); clang 16 with its sanitizer and libFuzzer
  # runtimes, OpenMP (the project's CMake asks for it) and llvm-symbolizer for the reports' stacks.
  clang-16 libclang-rt-16-dev libomp-16-dev llvm-16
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

# A fresh machine upgrades itself for minutes after boot, holding the package manager's locks. apt-get
# waits for the dpkg lock by itself (DPkg::Lock::Timeout); a failure over any other lock (the package
# lists' during an update) is tried again until QUORVANE_APT_LOCK_WAIT seconds have passed.
lock_wait=${QUORVANE_APT_LOCK_WAIT:-900}
retry_seconds=${QUORVANE_APT_RETRY_SECONDS:-5}
apt_get() {
  local deadline=$((SECONDS + lock_wait)) output status
  output=$(mktemp)
  while :; do
    status=0
    $SUDO apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@" 2>&1 | tee "$output" || status=${PIPESTATUS[0]}
    if ((status == 0)); then
      rm -f "$output"
      return 0
    fi
    if ! grep -qE 'Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock' "$output" ||
      ((SECONDS >= deadline)); then
      rm -f "$output"
      return "$status"
    fi
    echo "Another program is installing packages; waiting for it to finish..." >&2
    sleep "$retry_seconds"
  done
}

apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
