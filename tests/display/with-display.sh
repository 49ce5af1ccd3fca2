#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display, then tears it down. With trayer as the system-tray
# host, unless the first argument is --no-panel: then the command starts its own panels. The
# display number is chosen by Xvfb itself, so parallel runs never collide. XFT_DPI sets the
# display's Xft.dpi resource, as a desktop's settings do.
set -euo pipefail

panel=trayer
if [ "${1:-}" = "--no-panel" ]; then
  panel=
  shift
fi

cleanup_extra='for p in ${trayer_pid:-} ${holder_pid:-}; do kill "$p" 2>/dev/null || true; done'
# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"

if [ -n "${XFT_DPI:-}" ]; then
  # The server forgets its resources when its last client leaves: one stays connected.
  xprop -root -spy _NOOKLY_NONE >/dev/null 2>&1 &
  holder_pid=$!
  echo "Xft.dpi: $XFT_DPI" | xrdb -nocpp -merge
fi

if [ "$panel" = trayer ]; then
  # The tray host must own the selection before any tray icon is created.
  trayer --edge top --align right --widthtype request --height 32 --transparent false \
         --SetDockType true --expand true >/dev/null 2>&1 &
  trayer_pid=$!
  for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -qi trayer; then break; fi
    sleep 0.05
  done
fi

"$@"
