#!/usr/bin/env bash
# The status item at rest: runs build/bench/tray_idle (four icons on the tray, then 60 s of
# nothing) on a fresh Xvfb with one panel, and prints what it cost. The panel: trayer (XEmbed,
# 32 px high) or xfce (xfce4-panel 4.18, StatusNotifier), in a session of its own.
#   bench/tray_idle.sh [trayer|xfce] [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
panel=${1:-trayer}
build=${2:-$here/../build}
program=$(find "$build" -name tray_idle -type f -perm -u+x | head -n1)
[ -n "$program" ] || { echo "tray_idle is not built" >&2; exit 1; }
display="$here/../tests/display"

case "$panel" in
trayer)
  exec "$display/with-display.sh" "$program"
  ;;
xfce)
  # xfconfd reads the panel's settings from the session's own configuration folder.
  exec "$display/with-session.sh" bash -c '
    folder=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$folder"
    cat >"$folder/xfce4-panel.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
<property name="configver" type="int" value="2"/>
<property name="panels" type="array"><value type="int" value="1"/>
<property name="panel-1" type="empty">
<property name="position" type="string" value="p=6;x=0;y=0"/>
<property name="length" type="uint" value="100"/>
<property name="size" type="uint" value="32"/>
<property name="plugin-ids" type="array"><value type="int" value="1"/><value type="int" value="2"/></property>
</property></property>
<property name="plugins" type="empty">
<property name="plugin-1" type="string" value="separator"><property name="expand" type="bool" value="true"/></property>
<property name="plugin-2" type="string" value="systray"/>
</property></channel>
XML
    xfce4-panel >/dev/null 2>&1 & panel=$!
    for _ in $(seq 100); do
      busctl --user status org.kde.StatusNotifierWatcher >/dev/null 2>&1 && break
      sleep 0.1
    done
    "$1"; status=$?
    kill $panel 2>/dev/null || true
    exit $status' session "$program"
  ;;
*)
  echo "usage: $0 [trayer|xfce] [build folder]" >&2
  exit 2
  ;;
esac
