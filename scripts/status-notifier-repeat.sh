#!/usr/bin/env bash
# Runs the status item's panel checks on real panels many times, each run in a fresh session
# (display, home, buses), and counts the runs that pass: an intermittent fault in the order or
# completeness of the row shows only over many sessions.
#   scripts/status-notifier-repeat.sh [runs] [panels...]
# Panels: xfce lxqt gnome lxpanel polybar (default: the StatusNotifier ones, xfce lxqt gnome).
# NOOKLY_THEMES (default "light dark") and NOOKLY_CASES (default "before after": the panel
# started before or after the icons) choose the rest of the matrix; NOOKLY_REPEAT_JOBS runs that
# many sessions side by side (default 3). NOOKLY_POINT_SIZE and NOOKLY_TRAY_ICON_SIZE pass
# through; the failing runs' output is kept under build/repeat/.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
shift || true
panels=("$@")
[ ${#panels[@]} -eq 0 ] && panels=(xfce lxqt gnome)
read -r -a themes <<<"${NOOKLY_THEMES:-light dark}"
read -r -a cases <<<"${NOOKLY_CASES:-before after}"
jobs=${NOOKLY_REPEAT_JOBS:-3}
program="$root/build/bin/display_panels"
[ -x "$program" ] || { echo "build the tests first: $program is missing" >&2; exit 2; }
logs="$root/build/repeat"
mkdir -p "$logs"

# One session: panel theme case run; prints "panel theme case pass|fail".
one() {
  local panel=$1 theme=$2 case=$3 run=$4 filter log
  filter=PanelsTest.PanelStartedBeforeTheIcons
  [ "$case" = after ] && filter=PanelsTest.PanelStartedAfterTheIcons
  log="$logs/$panel-$theme-$case-$run.log"
  if NOOKLY_PANEL=$panel NOOKLY_THEME=$theme "$root/tests/display/with-session.sh" "$program" \
      --gtest_filter="$filter" >"$log" 2>&1; then
    rm -f "$log"
    echo "$panel $theme $case pass"
  else
    echo "$panel $theme $case fail"
  fi
}
export -f one
export root program logs

results=$(for panel in "${panels[@]}"; do
  for theme in "${themes[@]}"; do
    for case in "${cases[@]}"; do
      for ((i = 1; i <= runs; i++)); do echo "$panel $theme $case $i"; done
    done
  done
done | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _)

status=0
for panel in "${panels[@]}"; do
  for theme in "${themes[@]}"; do
    for case in "${cases[@]}"; do
      passed=$(grep -c "^$panel $theme $case pass$" <<<"$results")
      [ "$passed" -eq "$runs" ] || status=1
      echo "$panel $theme, panel started $case the icons: $passed of $runs sessions right"
    done
  done
done
exit $status
