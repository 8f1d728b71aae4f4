#!/usr/bin/env bash
# Runs one test program on its own X server (Xvfb) with openbox as window manager and a private
# session bus, the way a user's desktop would have them. (xvfb-run is a POSIX sh script, so the body
# is passed inline rather than as an exported bash function.)
set -eu
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  # xprop exits 0 whether or not the property exists: read what it printed. openbox sets the work area once it
  # manages the screen; a window mapped before then may never be mapped at all.
  for _ in $(seq 1 100); do
    if xprop -root _NET_WORKAREA 2>/dev/null | grep -q "="; then break; fi
    sleep 0.1
  done
  status=0
  "$@" || status=$?
  kill "$wm" 2>/dev/null || true
  exit $status
' inner "$@"
