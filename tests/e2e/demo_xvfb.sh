#!/bin/sh
# The walk of demo_xvfb.py: the program on the sample data set in a real
# window under xvfb-run, with screenshots of every step.
#   demo_xvfb.sh <program folder> <data folder> <folder for the screenshots>
set -eu
for tool in xvfb-run Xvfb xauth ffmpeg python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
[ -f "$2/data/video/trelb.avi" ] || { echo "skipped: the sample data set has no clips"; exit 77; }
# In a sanitizer build the X and D-Bus client libraries leave blocks at exit
# that are not the program's; its own are checked by the headless tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" python3 "$(dirname "$0")/demo_xvfb.py" "$@"
