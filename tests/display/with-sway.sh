#!/usr/bin/env bash
# Runs a command in a Wayland session: a headless sway with waybar as its bar and tray host, a
# fresh home and a private D-Bus session bus. sway refuses to run as root, so as root the
# session (and the command) runs as the unprivileged user "nobody". SWAY_SCALE sets the
# output's scale (1 by default).
set -euo pipefail

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_CONFIG_HOME/sway" "$XDG_CONFIG_HOME/waybar" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/sway/config" <<CONFIG
output HEADLESS-1 resolution 1280x800 scale ${SWAY_SCALE:-1}
bar {
  swaybar_command waybar
}
CONFIG
echo '{ "position": "top", "height": 30, "modules-right": ["tray"], "tray": { "icon-size": 22, "spacing": 4 } }' \
  >"$XDG_CONFIG_HOME/waybar/config"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SWAYSOCK
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman QT_QPA_PLATFORM=wayland

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  # A build below a folder closed to others cannot run as nobody: skipped (CTest's code 77).
  if ! "${as_user[@]}" test -x "$1"; then
    echo "with-sway.sh: $1 cannot run as nobody; skipped" >&2
    exit 77
  fi
fi

# The compositor goes with the bus: dbus-run-session ends when the command does.
"${as_user[@]}" dbus-run-session -- bash -c '
  sway >"$HOME/sway.log" 2>&1 & sway=$!
  for _ in $(seq 100); do
    socket=$(ls "$XDG_RUNTIME_DIR" 2>/dev/null | grep -E "^wayland-[0-9]+$" | head -n1) || true
    ipc=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.* 2>/dev/null | head -n1) || true
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    sleep 0.05
  done
  export WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
  # The tray host must own its watcher before the command shows anything.
  for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true && break
    sleep 0.05
  done
  "$@"; status=$?
  kill $sway 2>/dev/null
  exit $status' session "$@" 2> >(grep -v "Failed to set fd limit" >&2)
