# Sourced by the display wrappers: starts a fresh Xvfb of 1600 x 1000 pixels (or the size in
# XVFB_SCREEN), exports DISPLAY and QT_QPA_PLATFORM, and stops it on exit together with what
# the caller lists in $cleanup_extra. The display number is chosen by Xvfb itself, so
# parallel runs never collide.
xvfb_dir=$(mktemp -d)
exec 3>"$xvfb_dir/display"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1600x1000x24}" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup_extra=${cleanup_extra:-}
cleanup() {
  eval "$cleanup_extra"
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$xvfb_dir"
}
trap cleanup EXIT

for _ in $(seq 100); do
  [ -s "$xvfb_dir/display" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$xvfb_dir/display")"
export QT_QPA_PLATFORM=xcb
