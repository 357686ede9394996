#!/bin/sh
# Encodes one sample video clip: demogen's raw frames and sound track through
# ffmpeg into an AVI file (Microsoft Video 1, 8-bit PCM sound).
#   clip.sh DEMOGEN FFMPEG NAME OUT.avi
set -eu
gen=$1
ffmpeg=$2
clip=$3
out=$4
mkdir -p "$(dirname "$out")"
trap 'rm -f "$out.wav" "$out.rgb"' EXIT
"$gen" clip-sound "$clip" "$out.wav"
"$gen" clip-frames "$clip" > "$out.rgb"
size=$("$gen" clip-size "$clip")
"$ffmpeg" -nostdin -loglevel error -y -f rawvideo -pix_fmt rgb24 -s "$size" -r 15 -i "$out.rgb" -i "$out.wav" \
  -c:v msvideo1 -c:a pcm_u8 -ar 22050 -shortest "$out"
