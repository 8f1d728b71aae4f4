#!/usr/bin/env bash
# Fails when an include under src/ points up a layer, when folders include each other (directly or through
# others; inside Store/ its subfolders count as folders too), or when the store or a layer below it includes a Qt Widgets header. The layers are those of
# ARCHITECTURE.md; a folder the table below does not know fails too, so a new folder must be given its layer.
set -euo pipefail
cd "$(dirname "$0")/../src"

# Every project include as "including-file included-file".
includes=$(grep -rHoE '^#include "[A-Za-z]+(/[A-Za-z]+)*/[A-Za-z0-9_]+\.h"' --include='*.h' --include='*.cpp' . |
  sed -E 's|^\./||; s|:#include "(.*)"$| \1|')

# Checks the direction of each include and prints the folder-to-folder edges. A folder is a top-level folder
# of src/ or one platform facility. A window's folder includes, of the interface layer, only the pieces the
# windows share (Widgets, Preview, Permissions, Actions, HistoryRow, HistoryPanel) and itself.
edges=$(awk '
function folder(path) {
  n = split(path, part, "/")
  if (n == 1) return "."
  if (n > 2 && part[1] == "Platform") return part[1] "/" part[2]
  return part[1]
}
function window(f) {
  return f ~ /^(MainWindow|PasteList|PasteStack|RecentHistories|SettingsWindow|Tutorial|MenuBarExtra)$/
}
function layer(f) {
  if (f == ".") return 6 # main.cpp, the composition root
  if (f ~ /^(Core|Database|SharedValues|RichText|Web|ColorCode|Extensions)$/) return 0
  if (f ~ /^Platform\//) return 1
  if (f ~ /^(Settings|Store)$/) return 2
  if (f ~ /^(PasteboardMonitor|KeypressMonitor)$/) return 3
  if (f ~ /^(Widgets|Preview|Permissions|Actions|HistoryRow|HistoryPanel)$/) return 4
  if (window(f)) return 4
  if (f == "AppDelegate") return 5
  return -1
}
{
  from = folder($1); to = folder($2)
  if (layer(from) < 0 || layer(to) < 0) {
    printf "  no layer for the folder of %s or of %s\n", $1, $2 > "/dev/stderr"; bad = 1; next
  }
  if (layer(to) > layer(from)) { printf "  upward include: %s includes %s\n", $1, $2 > "/dev/stderr"; bad = 1 }
  if (window(to) && from != to && layer(from) == 4) {
    printf "  only the application reaches into a window: %s includes %s\n", $1, $2 > "/dev/stderr"; bad = 1
  }
  if (from != to) print from, to
}
END { exit bad }
' <<<"$includes" | sort -u) || failed=1
failed=${failed:-0}

# Fails, naming the folders of a loop (tsort prints them on its error output), when the edges hold one.
check_loops() {
  local loop
  if ! loop=$(tsort <<<"$2" 2>&1 >/dev/null) || [[ -n $loop ]]; then
    echo "  include loop between $1:" >&2
    grep -v 'input contains a loop' <<<"$loop" | sed 's/^tsort: /    /' >&2
    failed=1
  fi
}
check_loops folders "$edges"

# Inside the store, its own files and each of its subfolders are folders of their own, with no loop between
# them either: the records' folders sit on the row coding and the asset folder, the schema on the records.
store_edges=$(awk '
function folder(path) { n = split(path, part, "/"); return n > 2 ? part[1] "/" part[2] : part[1] }
$1 ~ /^Store\// && $2 ~ /^Store\// && folder($1) != folder($2) { print folder($1), folder($2) }
' <<<"$includes" | sort -u)
check_loops "the store's folders" "$store_edges"

# Qt Widgets headers, by the names the Qt installation gives them.
widgets_dir=$(find /usr/include -maxdepth 4 -type d -path '*qt6/QtWidgets' -print -quit 2>/dev/null)
if [[ -z $widgets_dir ]]; then
  echo "  cannot find the QtWidgets headers" >&2
  exit 1
fi
widget_headers=$(find "$widgets_dir" -maxdepth 1 -type f -name 'Q*' ! -name '*.h' -printf '%f\n' | paste -sd '|')
below_ui=(Core Database SharedValues RichText Web ColorCode Extensions Platform Settings Store PasteboardMonitor
  KeypressMonitor)
if hits=$(grep -rnE "^#include <(QtWidgets/.*|($widget_headers))>" "${below_ui[@]}"); then
  echo "  Qt Widgets below the interface layer:" >&2
  sed 's/^/    /' <<<"$hits" >&2
  failed=1
fi

if ((failed)); then
  echo "Layers link downward only (ARCHITECTURE.md)" >&2
  exit 1
fi
