#!/bin/sh
# The program in a real window (SDL backend) under Xvfb, without the sample
# data: screenshots of the loading notice and of the missing-files box, then
# Enter closes the box and the program must end with 0.
#   xvfb_start.sh <bin folder> <folder for the screenshots>
# The settings file is a FIFO, so the start-up waits in it with the notice on
# the screen until the script has taken its picture.
set -eu
bin=$1
shots=$2
mkdir -p "$shots"
for tool in Xvfb ffmpeg python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
work=$(mktemp -d /tmp/korv-xvfb-XXXXXX)
xpid=""
. "$(dirname "$0")"/xvfb_lib.sh
trap 'stop_xvfb; rm -rf "$work"' EXIT
cp "$bin"/vexmoor "$bin"/lib*.so "$work"/
mkfifo "$work"/korvelan.ini

start_xvfb 800x600x24
export KORV_CONFIG=$work/platform.ini KORV_BACKEND=sdl KORV_SCREEN=800x600 KORV_DRIVES="C=/"
export SDL_AUDIODRIVER=dummy
# In a sanitizer build the X and D-Bus client libraries leave blocks at exit
# that are not the program's; its own are checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

"$work"/vexmoor &
vpid=$!
shot() { ffmpeg -loglevel error -y -f x11grab -video_size 800x600 -i "$DISPLAY" -frames:v 1 "$1"; }
sleep 2
shot "$shots"/notice.png
printf 'no key here\r\n' > "$work"/korvelan.ini
sleep 2
shot "$shots"/error.png
[ -s "$shots"/notice.png ] && [ -s "$shots"/error.png ] || { echo "no screenshots" >&2; exit 1; }

# Enter through the XTest extension.
python3 - <<'PY'
import ctypes, time
x11 = ctypes.CDLL("libX11.so.6"); xt = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x11.XOpenDisplay(None))
code = x11.XKeysymToKeycode(d, 0xff0d)
for down in (1, 0):
    xt.XTestFakeKeyEvent(d, code, down, 0)
    x11.XFlush(d)
    time.sleep(0.1)
PY

i=0
while kill -0 "$vpid" 2>/dev/null; do
  i=$((i + 1))
  if [ "$i" -gt 50 ]; then
    echo "vexmoor did not end after the box was closed" >&2
    kill "$vpid"
    exit 1
  fi
  sleep 0.1
done
wait "$vpid"
echo "vexmoor ended with $?"
