#!/bin/sh
# The setup and removal programs as built, in a real window (SDL backend)
# under Xvfb: each finds its folder from its own path, reads the install
# list beside it and paints its background; Escape then declines the licence
# (install) or cancels the removal (uninst), and the program must end with 0
# having changed nothing.
#   setup_xvfb.sh <folder of install and its library> <folder of uninst>
set -eu
bin=$1
uninst_bin=$2
for tool in Xvfb ffmpeg python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d /tmp/korv-setup-xvfb-XXXXXX)
pid=
xpid=
. "$(dirname "$0")"/xvfb_lib.sh
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; stop_xvfb; rm -rf "$work"' EXIT

# Drive E is the CD-ROM with the setup program, drive C holds an installation.
mkdir -p "$work/e/data" "$work/c/KORV/data" "$work/c/WINDOWS/SYSTEM" "$work/xdg"
cp "$bin"/install "$bin"/lib*.so "$work/e/"
cp "$uninst_bin"/uninst "$work/c/KORV/"
list() {
  printf '++MESSAGES;\r\n'
  i=0
  while [ $i -lt 61 ]; do printf 'm%d\r\n' $i; i=$((i + 1)); done
  printf '++FILES;\r\nUNINST\r\nDATA\\INSTALL.LST\r\n++END;\r\n'
}
list > "$work/e/data/install.lst"
list > "$work/c/KORV/data/install.lst"
printf 'Licence\r\n' > "$work/e/license.txt"

start_xvfb 800x600x24
export KORV_CONFIG=$work/platform.ini KORV_BACKEND=sdl KORV_SCREEN=800x600
export KORV_DRIVES="C=$work/c;E=$work/e" KORV_SYSDIR='C:\WINDOWS\SYSTEM'
export XDG_DATA_HOME=$work/xdg XDG_CONFIG_HOME=$work/xdg SDL_AUDIODRIVER=dummy
# In a sanitizer build the X and D-Bus client libraries leave blocks at exit
# that are not the program's; its own are checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# The screen's top left pixel as "r g b".
top_left() {
  ffmpeg -loglevel error -y -f x11grab -video_size 800x600 -i "$DISPLAY" -frames:v 1 \
    -f rawvideo -pix_fmt rgb24 "$work/screen.rgb"
  python3 -c 'import sys; b = open(sys.argv[1], "rb").read(3); print(b[0], b[1], b[2])' "$work/screen.rgb"
}

escape() {
  python3 - <<'PY'
import ctypes, time
x11 = ctypes.CDLL("libX11.so.6"); xt = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x11.XOpenDisplay(None))
code = x11.XKeysymToKeycode(d, 0xff1b)
for down in (1, 0):
    xt.XTestFakeKeyEvent(d, code, down, 0)
    x11.XFlush(d)
    time.sleep(0.1)
PY
}

# Runs one program, looks at its background, presses Escape and waits for its end.
check() {
  name=$1
  program=$2
  before=$(cd "$work/c" && find . | sort)
  "$program" &
  pid=$!
  wait_window "$pid"
  # Its background is painted after the window is shown.
  t0=$(date +%s)
  pixel=$(top_left)
  while [ "$pixel" != "0 0 255" ] && [ $(($(date +%s) - t0)) -lt "$xvfb_patience" ]; do
    sleep 0.2
    pixel=$(top_left)
  done
  # The first band of the background is bright blue; without the list the
  # screen would stay black.
  [ "$pixel" = "0 0 255" ] || { echo "$name: top left pixel is $pixel, not the background's blue" >&2; exit 1; }
  escape
  i=0
  while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    if [ "$i" -gt 50 ]; then
      echo "$name did not end after Escape" >&2
      exit 1
    fi
    sleep 0.2
  done
  result=0
  wait "$pid" || result=$?
  pid=
  [ "$result" = 0 ] || { echo "$name ended with $result" >&2; exit 1; }
  after=$(cd "$work/c" && find . | sort)
  [ "$before" = "$after" ] || { echo "$name changed the disk" >&2; exit 1; }
}

check install "$work/e/install"
check uninst "$work/c/KORV/uninst"
echo "both programs ran and ended"
