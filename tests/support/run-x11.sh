#!/usr/bin/env bash
# Runs one test program on its own X server (Xvfb) with openbox as window manager and a private
# session bus, the way a user's desktop would have them. (xvfb-run is a POSIX sh script, so the body
# is passed inline rather than as an exported bash function.)
set -eu
exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 50); do
    if xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; then break; fi
    sleep 0.1
  done
  status=0
  "$@" || status=$?
  kill "$wm" 2>/dev/null || true
  exit $status
' inner "$@"
