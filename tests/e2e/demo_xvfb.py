#!/usr/bin/env python3
# The program on the sample data set in a real window (SDL backend) on the X
# display it is given (Xvfb), walked through as a user would: the start-up
# clips and the intro page, the pages one after another by clicks on the
# menu's buttons, a saved person's chart and its interpretation on the
# personal page, the prediction page with its date panel's day stepped, the
# exit question answered "Não", the help panel opened on the home page's
# topic, its contents shown by the pop-up menu's button and closed again, the
# information section browsed (its index, an object
# by a link, its enlarged picture, another by the related objects' menu, the
# index again), two saved persons paired on the compatibility page, and the
# exit question answered "Sim".
# Each step is a screenshot (PNG) in the given folder, checked by regions:
# black or lit areas, and the page's background picture where the page shows
# it. Clicks go through the XTest extension.
#   demo_xvfb.py <program folder> <data folder> <folder for the screenshots>
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import time

program, disc, shots = sys.argv[1:4]
W, H = 800, 600
display = os.environ["DISPLAY"]
os.makedirs(shots, exist_ok=True)

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
dpy = ctypes.c_void_p(x11.XOpenDisplay(None))


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    vexmoor.kill()
    sys.exit(1)


def grab(name=None):
    """The screen as rows of RGB bytes; saved as <name>.png too when named."""
    cmd = ["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size", f"{W}x{H}", "-i", display]
    if name:
        cmd += ["-frames:v", "1", os.path.join(shots, name + ".png")]
    cmd += ["-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"]
    raw = subprocess.run(cmd, capture_output=True, check=True).stdout
    if len(raw) != W * H * 3:
        fail("a screenshot of %d bytes" % len(raw))
    return raw


def pixel(raw, x, y):
    i = (y * W + x) * 3
    return raw[i], raw[i + 1], raw[i + 2]


def lit(raw, x0, y0, w, h):
    """Share of the sampled points of the area that are not black."""
    points = [(x, y) for y in range(y0, y0 + h, 4) for x in range(x0, x0 + w, 4)]
    return sum(1 for x, y in points if sum(pixel(raw, x, y)) > 30) / len(points)


def bmp(name):
    """A 24-bit picture of the data folder: width, height, rows top-down."""
    data = open(os.path.join(disc, "data", "img", name), "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bpp = struct.unpack_from("<iiHH", data, 18)
    assert bpp == 24, name
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        row = y if height < 0 else abs(height) - 1 - y
        rows.append(data[offset + row * stride: offset + row * stride + width * 3])
    return width, height, rows


def shows(raw, picture, x0, y0, w, h, tol=10):
    """Share of the area's sampled points where the screen shows the picture."""
    _, _, rows = picture
    points = [(x, y) for y in range(y0, y0 + h, 3) for x in range(x0, x0 + w, 3)]
    same = 0
    for x, y in points:
        b, g, r = rows[y][x * 3: x * 3 + 3]
        s = pixel(raw, x, y)
        same += abs(s[0] - r) <= tol and abs(s[1] - g) <= tol and abs(s[2] - b) <= tol
    return same / len(points)


def shows_at(raw, picture, ox, oy, x0, y0, w, h, tol=10):
    """The same for a picture at ox, oy on the screen, over its area x0, y0, w, h."""
    _, _, rows = picture
    points = [(x, y) for y in range(y0, y0 + h, 3) for x in range(x0, x0 + w, 3)]
    same = 0
    for x, y in points:
        b, g, r = rows[y][x * 3: x * 3 + 3]
        s = pixel(raw, ox + x, oy + y)
        same += abs(s[0] - r) <= tol and abs(s[1] - g) <= tol and abs(s[2] - b) <= tol
    return same / len(points)


def changed(raw, before, x0, y0, w, h, tol=10):
    """Share of the area's sampled points that differ between two screens."""
    points = [(x, y) for y in range(y0, y0 + h, 3) for x in range(x0, x0 + w, 3)]
    return sum(1 for x, y in points
               if any(abs(a - b) > tol for a, b in zip(pixel(raw, x, y), pixel(before, x, y)))) / len(points)


def click(x, y):
    xtst.XTestFakeMotionEvent(dpy, -1, x, y, 0)
    x11.XFlush(dpy)
    time.sleep(0.1)
    for down in (1, 0):
        xtst.XTestFakeButtonEvent(dpy, 1, down, 0)
        x11.XFlush(dpy)
        time.sleep(0.1)


def wait_for(what, done, limit):
    """Screenshots until done(raw) holds, for at most `limit` seconds."""
    end = time.time() + limit
    while time.time() < end:
        if vexmoor.poll() is not None:
            fail("vexmoor ended (%d) while waiting for %s" % (vexmoor.returncode, what))
        raw = grab()
        if done(raw):
            return raw
        time.sleep(0.2)
    grab("missing-" + what.replace(" ", "-"))
    fail("no " + what + " within %d s" % limit)


def persons_file(path, persons):
    """A persons file (a stream of one TMyUserInfoList) with these persons,
    the first the last used of slot 0 and the second of slot 1."""
    u32 = lambda v: struct.pack("<I", v & 0xFFFFFFFF)
    text = lambda t: u32(0) + u32(len(t)) + t.encode("cp1252")
    begin = lambda cls: b"\x02[" + u32(len(cls)) + cls.encode() + u32(1)
    out = b":" + u32(0x101) + begin("TMyUserInfoList") + u32(len(persons)) + u32(0) + u32(1)
    for name, numbers in persons:
        out += begin("TMyUserInfo") + text(name) + (u32(1) + u32(0)) * 2
        out += b"".join(u32(n) for n in numbers) + b"]"
    with open(path, "wb") as f:
        f.write(out + b"]")


# The program folder's base and settings in a folder of the walk's own, which
# holds its persons file: Ana (1 January 1970, 12:00, Lisbon) and Rui (15
# August 1985, 18:30, Rio de Janeiro).
# The program is a copy there (the program folder is where it runs from),
# with links to its libraries.
home = os.path.join(shots, "program")
shutil.rmtree(home, ignore_errors=True)
os.makedirs(home)
shutil.copy2(os.path.join(program, "vexmoor"), home)
for entry in os.listdir(program):
    if entry in ("korvelan.ini", "data") or entry.endswith(".so"):
        os.symlink(os.path.join(os.path.abspath(program), entry), os.path.join(home, entry))
persons_file(os.path.join(home, "korvelan.dat"),
             [("Ana", [1, 1, 1970, 12, 0, 0, 60, 0, 38 * 60 + 43, 9 * 60 + 8, 0, 0, 0, 0]),
              ("Rui", [15, 8, 1985, 18, 30, 0, -180, 0, -(22 * 60 + 54), 43 * 60 + 12, 0, 0, 0, 0])])

env = dict(os.environ, KORV_CONFIG=os.path.join(shots, "platform.ini"), KORV_BACKEND="sdl",
           KORV_SCREEN=f"{W}x{H}", KORV_FULLSCREEN="0", KORV_DRIVES=f"C={home};D={disc};Z=/",
           SDL_AUDIODRIVER="dummy")
vexmoor = subprocess.Popen([os.path.join(home, "vexmoor")], env=env)

# The menu bar's buttons, centred at y 565.
MENU_Y = 565
BUTTONS = {"PGINI": 41, "PGSIG": 113, "PGPLA": 185, "PGCAS": 257, "PGPES": 329, "PGPRE": 401, "PGCMP": 473, "MIS": 545,
           "AJUDA": 617, "SAIR": 761}
PAGES = {"PGINI": bmp("pg_ini.bmp"), "PGSIG": bmp("pg_sig.bmp"), "PGPLA": bmp("pg_pla.bmp"),
         "PGCAS": bmp("pg_cas.bmp"), "PGPRE": bmp("pg_pre.bmp")}
# The exit question over the middle of the page, and its two buttons.
QUESTION = (290, 250, 220, 100)
YES, NO = (354, 331), (443, 331)


def on_page(name):
    return lambda raw: shows(raw, PAGES[name], 0, 110, W, 370) > 0.95


def centred_clip(raw):
    return lit(raw, 240, 180, 320, 240) > 0.5 and lit(raw, 0, 0, 230, H) + lit(raw, 570, 0, 230, H) == 0


wait_for("first clip on the whole screen", lambda raw: lit(raw, 80, 60, 640, 480) > 0.5, 15)
grab("1-first-clip")
wait_for("second clip in the middle", centred_clip, 10)
grab("2-second-clip")
# The second clip lasts 4 s, the intro page's clip 6 s.
time.sleep(4.5)
if not centred_clip(grab("3-intro")):
    fail("the intro page does not show its clip in the middle of a black screen")
wait_for("home page", on_page("PGINI"), 15)
grab("4-home")
for step, name in enumerate(["PGSIG", "PGPLA", "PGCAS"], start=5):
    click(BUTTONS[name], MENU_Y)
    wait_for("page " + name, on_page(name), 10)
    time.sleep(0.5)
    grab("%d-%s" % (step, name.lower()))

# The personal page: Ana from the persons file on its panel (over the
# table), her chart on "Calcular": the wheel's lines and glyphs over its
# picture, the table and her name; then the interpretation in the text pane
# over the wheel, and closed again.
PES, RODA, PTPES, PPERS = bmp("pg_pes.bmp"), bmp("roda.bmp"), bmp("ptpes.bmp"), bmp("ppers.bmp")
PERSON, CALCULATE, READ = (516, 398), (738, 308), (638, 398)
WHEEL, NAME = (6, 76), (456, 350, 340, 24)
click(BUTTONS["PGPES"], MENU_Y)
wait_for("personal page", lambda raw: shows(raw, PES, 150, 14, 500, 58) > 0.95
         and shows_at(raw, RODA, *WHEEL, 0, 0, 452, 452) > 0.95, 10)
time.sleep(0.5)
empty = grab("7a-personal")
click(*PERSON)
wait_for("the person panel", lambda raw: shows_at(raw, PPERS, 456, 80, 0, 0, 90, 180) > 0.8, 10)
grab("7b-personal-panel")
click(*CALCULATE)
wait_for("the person's chart",
         lambda raw: shows_at(raw, PPERS, 456, 80, 0, 0, 90, 180) < 0.5
         and shows_at(raw, RODA, *WHEEL, 0, 0, 452, 452) < 0.98 and changed(raw, empty, *NAME) > 0.005, 15)
time.sleep(0.5)
grab("7c-personal-chart")
click(*READ)
wait_for("the interpretation", lambda raw: 0.5 < shows_at(raw, PTPES, *WHEEL, 20, 16, 406, 390) < 0.99, 10)
grab("7d-personal-text")
click(*READ)
wait_for("the wheel again", lambda raw: shows_at(raw, PTPES, *WHEEL, 20, 16, 406, 390) < 0.5, 10)

# The prediction page: its title plate and the table's panel, the wheel and
# the date panel; the date panel's day step changes the day's field.
PREDICTION = PAGES["PGPRE"]
DAY_FIELD = (517, 452, 25, 21)
click(BUTTONS["PGPRE"], MENU_Y)
wait_for("prediction page", lambda raw: shows(raw, PREDICTION, 150, 14, 500, 58) > 0.95
         and shows(raw, PREDICTION, 466, 140, 328, 260) > 0.9 and lit(raw, 40, 110, 400, 400) > 0.5, 10)
time.sleep(0.5)
before = grab("8a-prediction")
click(555, 463)
# The day's digit changes (2 to 3 differ in a few pixels only; the field
# has no caret while its text is selected).
digits_changed = lambda raw: sum(1 for y in range(DAY_FIELD[1], DAY_FIELD[1] + DAY_FIELD[3])
                                 for x in range(DAY_FIELD[0], DAY_FIELD[0] + DAY_FIELD[2])
                                 if pixel(raw, x, y) != pixel(before, x, y)) >= 3
wait_for("the next day in the date panel", digits_changed, 10)
grab("8b-prediction-day-stepped")
click(BUTTONS["PGINI"], MENU_Y)
wait_for("page PGINI", on_page("PGINI"), 10)
time.sleep(0.5)
grab("8c-pgini")

home = PAGES["PGINI"]
asking = lambda raw: shows(raw, home, *QUESTION) < 0.5
click(BUTTONS["SAIR"], MENU_Y)
wait_for("exit question", asking, 10)
grab("9-exit-question")
click(*NO)
wait_for("home page after Não", lambda raw: not asking(raw) and on_page("PGINI")(raw), 10)
grab("10-after-nao")

# The help panel at 140, 70 over the page; its text pane's area in its
# picture; the contents button of the help pop-up menu.
HELP, AJUDA, PANE = (140, 70), bmp("ajuda.bmp"), (164, 132, 472, 318)
CONTENTS = (617, 452)
help_open = lambda raw: shows_at(raw, AJUDA, *HELP, 20, 12, 480, 36) > 0.9
inked = lambda raw: shows_at(raw, AJUDA, *HELP, PANE[0] - HELP[0], PANE[1] - HELP[1], *PANE[2:]) < 0.97
click(BUTTONS["AJUDA"], MENU_Y)
wait_for("help panel with the page's topic", lambda raw: help_open(raw) and inked(raw), 10)
time.sleep(1)  # the pop-up menu's frames
topic = grab("11-help")
if shows(topic, home, 0, 110, HELP[0], 360) < 0.95:
    fail("the page does not show beside the help panel")
click(*CONTENTS)
wait_for("help contents", lambda raw: help_open(raw) and inked(raw) and changed(raw, topic, *PANE) > 0.02, 10)
grab("12-help-contents")
click(BUTTONS["AJUDA"], MENU_Y)
wait_for("home page after help", on_page("PGINI"), 10)
time.sleep(1)
if not on_page("PGINI")(grab("13-help-closed")):
    fail("the help panel did not go")

# The information section: its index (no picture in the list's panel), the
# Sun by its link in the text, its first picture enlarged and closed again,
# the Moon by the related objects' menu, and the index button.
INF, PINFO = bmp("pg_inf.bmp"), bmp("pinfo.bmp")
PICTURE = (496, 98)
SUN_LINK, SUN_PICTURE, ZOOM, MOON_BUTTON, INDEX = (54, 184), (616, 173), (400, 265), (226, 497), (176, 102)
index = lambda raw: (shows(raw, INF, 448, 84, 336, 212) > 0.9 and
                     0.5 < shows_at(raw, PINFO, 16, 126, 0, 0, 420, 340) < 0.99)
picture_shown = lambda name: lambda raw: shows_at(raw, bmp(name), *PICTURE, 0, 0, 240, 150) > 0.9
click(BUTTONS["MIS"], MENU_Y)
wait_for("information index", index, 10)
grab("14-info-index")
click(*SUN_LINK)
wait_for("the Sun's picture", picture_shown("i_sol1.bmp"), 10)
grab("15-info-sun")
click(*SUN_PICTURE)
wait_for("the enlarged Sun", lambda raw: shows_at(raw, bmp("z_sol.bmp"), 120, 90, 0, 0, 560, 350) > 0.9, 10)
grab("16-info-zoom")
click(*ZOOM)
wait_for("the Sun's picture again", picture_shown("i_sol1.bmp"), 10)
click(*MOON_BUTTON)
wait_for("the Moon's picture", picture_shown("i_lua1.bmp"), 10)
grab("17-info-moon")
click(*INDEX)
wait_for("information index again", index, 10)
grab("18-info-index-again")
# The compatibility page: the panel shows the two saved persons; OK pairs
# them: their names, the wheel with both charts and the grid of aspects;
# then the text pane with the interpretation.
CMP, PCOMP, PANE_C = bmp("pg_cmp.bmp"), bmp("p_comp.bmp"), bmp("p_ctexto.bmp")
PERSONS, OK, TEXT = (522, 502), (400, 484), (638, 502)
NAMES, TABLE = (470, 84, 320, 38), (478, 130, 300, 212)
click(BUTTONS["PGCMP"], MENU_Y)
# Its title plate: the area right of the wheel looks much the same on the
# information page left behind.
wait_for("compatibility page", lambda raw: shows(raw, CMP, 150, 14, 500, 58) > 0.98, 10)
time.sleep(0.5)
empty = grab("19-compat")
click(*PERSONS)
wait_for("the panel of two persons", lambda raw: shows_at(raw, PCOMP, 180, 84, 0, 0, 160, 420) > 0.8, 10)
grab("20-compat-panel")
click(*OK)
wait_for("the pair's names and chart",
         lambda raw: shows_at(raw, PCOMP, 180, 84, 0, 0, 160, 420) < 0.5 and changed(raw, empty, *NAMES) > 0.02
         and changed(raw, empty, *TABLE) > 0.05, 15)
time.sleep(0.5)
grab("21-compat-paired")
click(*TEXT)
wait_for("the interpretation", lambda raw: 0.5 < shows_at(raw, PANE_C, 100, 76, 30, 30, 540, 300) < 0.99, 10)
grab("22-compat-text")
# The same place closes it again: the button is not under the pane.
click(*TEXT)
wait_for("the interpretation closed", lambda raw: shows_at(raw, PANE_C, 100, 76, 30, 30, 540, 300) < 0.3, 10)
grab("23-compat-text-closed")

click(BUTTONS["SAIR"], MENU_Y)
wait_for("exit question again", asking, 10)
click(*YES)
try:
    result = vexmoor.wait(10)
except subprocess.TimeoutExpired:
    fail("vexmoor did not end after Sim")
print("vexmoor ended with %d" % result)
sys.exit(0 if result == 0 else 1)
