#!/usr/bin/env bash
# Runs a command as on a desktop session: a fresh Xvfb display, a fresh home, a private D-Bus
# session bus (dbus-run-session) and openbox as the window manager. The command starts its own
# panel. Home and runtime folders are set before the bus starts, since services it starts
# (xfconfd) take their settings from its environment.
set -euo pipefail

home=$(mktemp -d)
cleanup_extra='rm -rf "$home"'
XVFB_SCREEN=1280x800x24
# shellcheck source=xvfb.sh
. "$(dirname "$0")/xvfb.sh"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
# Where the bus's services (xfconfd) read their settings, whatever the tests do to their own.
export NOOKLY_SESSION_CONFIG_HOME="$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CURRENT_DESKTOP DBUS_SESSION_BUS_ADDRESS

# The window manager goes with the bus: dbus-run-session ends when the command does.
dbus-run-session -- bash -c 'openbox >/dev/null 2>&1 & wm=$!; "$@"; status=$?; kill $wm 2>/dev/null; exit $status' \
  session "$@"
