#!/usr/bin/env bash
# Runs the status item's StatusNotifier checks on real panels many times, each run in a fresh
# session (display, home, buses), and counts the runs that pass: an intermittent fault in the
# order or completeness of the row shows only over many sessions.
#   scripts/status-notifier-repeat.sh [runs] [panels...]
# Panels: xfce lxqt gnome (default: all three). NOOKLY_THEME, NOOKLY_POINT_SIZE and
# NOOKLY_TRAY_ICON_SIZE pass through; the failing runs' output is kept under build/repeat/.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
shift || true
panels=("$@")
[ ${#panels[@]} -eq 0 ] && panels=(xfce lxqt gnome)
program="$root/build/bin/display_panels"
[ -x "$program" ] || { echo "build the tests first: $program is missing" >&2; exit 2; }
logs="$root/build/repeat"
mkdir -p "$logs"

status=0
for panel in "${panels[@]}"; do
  passed=0
  for ((i = 1; i <= runs; i++)); do
    log="$logs/$panel-$i.log"
    if NOOKLY_PANEL=$panel "$root/tests/display/with-session.sh" "$program" \
        --gtest_filter='PanelsTest.PanelStartedBeforeTheIcons' >"$log" 2>&1; then
      passed=$((passed + 1))
      rm -f "$log"
    else
      status=1
    fi
  done
  echo "$panel ${NOOKLY_THEME:-light}: $passed of $runs sessions right (icons added after the panel started)"
done
exit $status
