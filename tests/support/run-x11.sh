#!/usr/bin/env bash
# Runs one test program on its own X server (Xvfb) with openbox as window manager and a private
# session bus, the way a user's desktop would have them. (xvfb-run is a POSIX sh script, so the body
# is passed inline rather than as an exported bash function.) QUORVANE_TEST_SCREEN gives another screen size
# (width x height x depth) than 1280x1024x24.
set -eu
exec dbus-run-session -- xvfb-run -a -s "-screen 0 ${QUORVANE_TEST_SCREEN:-1280x1024x24}" bash -c '
  # xvfb-run can hand over a server that refuses its first connections for a moment on a busy machine; openbox
  # started then gives up at once ("Failed to open the display"), and the tests would run with no window manager.
  for _ in $(seq 1 100); do
    if xprop -root >/dev/null 2>&1; then break; fi
    sleep 0.1
  done
  # xprop exits 0 whether or not the property exists: read what it printed. openbox sets the work area once it
  # manages the screen; a window mapped before then may never be mapped at all.
  wm=
  for _ in 1 2 3; do
    openbox >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 1 100); do
      if xprop -root _NET_WORKAREA 2>/dev/null | grep -q "="; then break 2; fi
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm" 2>/dev/null || true
    wm=
  done
  if [ -z "$wm" ]; then
    echo "run-x11.sh: openbox never managed the screen of $DISPLAY" >&2
    exit 1
  fi
  status=0
  "$@" || status=$?
  kill "$wm" 2>/dev/null || true
  exit $status
' inner "$@"
