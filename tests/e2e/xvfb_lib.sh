# Sourced by the Xvfb scripts: a private X server on a display number of its
# own, and waits on the server and the program instead of fixed sleeps, so
# that parallel runs on a loaded machine neither share a display nor race it.
# Needs $work (the script's private folder); sets xpid and exports DISPLAY.
# Every wait gives up after $xvfb_patience seconds (a loaded machine can take
# seconds to start a server or a program; a hang still fails).
xvfb_patience=${xvfb_patience:-60}

# True while process $1 runs (an ended child stays a zombie until waited for).
alive() {
  _state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true)
  [ -n "$_state" ] && [ "$_state" != Z ]
}

# Starts Xvfb with a screen of $1 (WxHxD). The server takes the first free
# display number itself (-displayfd) and writes it once it accepts
# connections: the script then goes on.
start_xvfb() {
  : >"$work/xdisplay"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/xdisplay" >/dev/null 2>&1 &
  xpid=$!
  _t0=$(date +%s)
  while [ "$(wc -l <"$work/xdisplay")" -lt 1 ]; do
    alive "$xpid" || { echo "Xvfb did not start" >&2; exit 1; }
    [ $(($(date +%s) - _t0)) -lt "$xvfb_patience" ] || { echo "Xvfb not ready after $xvfb_patience s" >&2; exit 1; }
    sleep 0.02
  done
  DISPLAY=:$(head -n 1 "$work/xdisplay")
  export DISPLAY
}

# Ends the server started last (SIGTERM, or the signal $1) and waits for it.
# The lock a killed server leaves is stale: the next server takes it over
# (removing it here could remove another server's that took it first).
stop_xvfb() {
  [ -n "$xpid" ] || return 0
  kill "-${1:-TERM}" "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  xpid=""
}

# Waits until a top-level window of process $1 is mapped on the display;
# fails when the process ends first.
wait_window() {
  python3 - "$1" "$xvfb_patience" <<'PY'
import ctypes, os, sys, time
pid, patience = int(sys.argv[1]), float(sys.argv[2])
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x11.XOpenDisplay(None))
if not d:
    raise SystemExit("no X server")
root = x11.XDefaultRootWindow(d)

class Attrs(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]

def alive():
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False

end = time.monotonic() + patience
while time.monotonic() < end:
    r, p, kids, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x11.XQueryTree(d, ctypes.c_ulong(root), ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n))
    for i in range(n.value):
        a = Attrs()
        if x11.XGetWindowAttributes(d, ctypes.c_ulong(kids[i]), ctypes.byref(a)) and a.map_state == 2:
            raise SystemExit(0)
    if not alive():
        raise SystemExit("the program ended before its window was shown")
    time.sleep(0.05)
raise SystemExit(f"no window after {patience:.0f} s")
PY
}
