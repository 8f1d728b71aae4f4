#!/usr/bin/env bash
# Installs Quorvane's desktop entry and icon for the current user, and makes it the handler of
# quorvane: links.
#   scripts/install-desktop-entry.sh /path/to/quorvane
# The Exec lines of the entry run the given program. Desktop tools that are missing are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 /path/to/quorvane" >&2
  exit 2
fi
program=$1

app_id=com.quorvane.Quorvane
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
applications=$data_home/applications
icons=$data_home/icons/hicolor/scalable/apps

# One Exec argument as desktop entries want it: quoted when it holds a reserved character, with
# ", `, $ and \ escaped inside the quotes, % doubled, then every backslash doubled once more
# because Exec is also a string value whose escapes are undone first.
needs_quotes() {
  case $1 in
    "" | *[[:space:]\"\'\\\>\<~\|\&\;\$\*\?#\(\)\`]*) return 0 ;;
  esac
  return 1
}

exec_argument() {
  local arg=$1 quoted
  if needs_quotes "$arg"; then
    quoted=${arg//\\/\\\\}
    quoted=${quoted//\"/\\\"}
    quoted=${quoted//\`/\\\`}
    quoted=${quoted//\$/\\\$}
    quoted="\"$quoted\""
  else
    quoted=$arg
  fi
  quoted=${quoted//%/%%}
  printf '%s' "${quoted//\\/\\\\}"
}

mkdir -p "$applications" "$icons"
exec_program=$(exec_argument "$program")
entry=$applications/$app_id.desktop
tmp=$(mktemp "$applications/.$app_id.XXXXXX")
while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    "Exec=quorvane"*) printf 'Exec=%s%s\n' "$exec_program" "${line#Exec=quorvane}" ;;
    *) printf '%s\n' "$line" ;;
  esac
done < packaging/$app_id.desktop > "$tmp"
chmod 0644 "$tmp"
mv -f "$tmp" "$entry"
install -m 0644 packaging/$app_id.svg "$icons/$app_id.svg"

if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$entry" || echo "warning: $entry did not validate" >&2
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$applications" >/dev/null 2>&1 || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$data_home/icons/hicolor/index.theme" ]; then
  gtk-update-icon-cache -q "$data_home/icons/hicolor" >/dev/null 2>&1 || true
fi
if command -v xdg-mime >/dev/null 2>&1; then
  xdg-mime default "$app_id.desktop" x-scheme-handler/quorvane >/dev/null 2>&1 || true
fi
echo "Installed $entry"
