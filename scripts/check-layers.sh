#!/bin/sh
# Reads every #include "..." of the tree and fails on an include that the
# layering forbids: includes reach only downward, are written by their path
# from the project root (or name a file beside the includer), never with "..".
# The build enforces the same through each library's include view; this check
# also covers what the build does not compile (headers no source includes yet,
# fuzz targets). Usage: scripts/check-layers.sh [source root]
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"

# What each unit may include besides itself. Units: the platform folders
# (p.root is platform/*.h and *.cpp; p.backend the backend interface; p.session
# the file that chooses the backend and ends the session), screenlib's folders
# (s.base, s.screens, s.place; "screenlib" is its own list of stored classes),
# and the folders of the system.
rules='
p.root:
p.rtl: p.root
p.gdi: p.root p.rtl
p.print: p.root p.rtl p.gdi
p.backend: p.root p.rtl p.gdi
p.media: p.root p.rtl p.gdi p.backend
p.dde: p.root p.rtl p.gdi p.backend
p.win: p.root p.rtl p.gdi p.backend p.media p.dde
p.bids: p.root p.rtl p.gdi p.backend p.media p.dde p.win
p.owl: p.root p.rtl p.gdi p.backend p.media p.dde p.win p.bids p.print
p.headless: p.root p.rtl p.gdi p.backend p.media p.dde p.win p.bids p.print p.owl
p.sdl: p.root p.rtl p.gdi p.backend p.media p.dde p.win p.bids p.print p.owl
p.session: p.root p.rtl p.gdi p.backend p.media p.dde p.win p.bids p.print p.owl p.headless p.sdl
c.engine:
s.base: PLATFORM
s.screens: PLATFORM s.base
s.place: PLATFORM s.base s.screens
screenlib: PLATFORM SCREENLIB
chartlib: PLATFORM SCREENLIB c.engine
main: PLATFORM SCREENLIB chartlib c.engine
setup: PLATFORM
tools: PLATFORM SCREENLIB chartlib c.engine
tests: *
bench: *
demo: p.root p.rtl p.gdi p.print p.backend p.media p.dde p.win p.bids p.owl p.headless p.sdl p.session
'
platform_public='p.root p.rtl p.gdi p.print p.backend p.media p.dde p.win p.bids p.owl p.session'

dirs=
for d in platform screenlib chartlib main setup tools tests bench demo; do
  [ -d "$d" ] && dirs="$dirs $d"
done

# file:line:text of every quoted include.
find $dirs \( -name '*.h' -o -name '*.cpp' \) -type f | sort |
  xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v rules="$rules" -v pub="$platform_public" '
function unit(p,   n, a) {
  n = split(p, a, "/")
  if (a[1] == "platform") {
    if (n == 2) return "p.root"
    if (a[2] == "backend") {
      if (n == 3) return (a[3] ~ /^session\./) ? "p.session" : "p.backend"
      return "p." a[3]
    }
    return "p." a[2]
  }
  if (a[1] == "chartlib" && a[2] == "engine" && n > 2) return "c.engine"
  if (a[1] == "screenlib" && n > 2) return "s." a[2]
  return a[1]
}
BEGIN {
  nr = split(rules, lines, "\n")
  for (i = 1; i <= nr; i++) {
    if (lines[i] == "") continue
    split(lines[i], kv, ":")
    sub(/^ +/, "", kv[2])
    gsub(/PLATFORM/, pub, kv[2])
    gsub(/SCREENLIB/, "screenlib s.base s.screens s.place", kv[2])
    allowed[kv[1]] = " " kv[2] " "
  }
  bad = 0
}
{
  file = $0; sub(/:.*/, "", file)
  line = $0; sub(/^[^:]*:/, "", line); num = line; sub(/:.*/, "", num)
  inc = line; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
  from = unit(file)
  if (!(from in allowed)) { print file ":" num ": no layering rule for " from; bad = 1; next }
  if (inc ~ /(^|\/)\.\.(\/|$)/) { print file ":" num ": \"" inc "\" climbs with .."; bad = 1; next }
  if (inc !~ /\//) {
    dir = file; sub(/\/[^\/]*$/, "", dir)
    if (system("test -f \"" dir "/" inc "\"") != 0) {
      print file ":" num ": \"" inc "\" is neither beside the file nor a path from the root"; bad = 1
    }
    next
  }
  to = unit(inc)
  if (to == from || allowed[from] == " * ") next
  if (index(allowed[from], " " to " ") == 0) {
    print file ":" num ": " from " may not include " inc " (" to ")"; bad = 1
  }
}
END { exit bad }
'
