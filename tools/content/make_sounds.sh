#!/usr/bin/env bash
# Makes the game's sound clips (content/Resources/Audio/*.wav) with sox. The clips are
# committed; run this again only to change how they sound. Mono, 22050 Hz, 16-bit.
set -euo pipefail
out=$(cd "$(dirname "$0")/../.." && pwd)/content/Resources/Audio
mkdir -p "$out"
command -v sox >/dev/null || { echo "make_sounds: sox is missing (apt-get install sox)" >&2; exit 1; }
fmt=(-r 22050 -c 1 -b 16)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

tone() {  # tone FILE SECONDS FREQ [extra synth args...]: a plucked tone that dies away
  local file=$1 len=$2 freq=$3; shift 3
  sox -n "${fmt[@]}" "$file" synth "$len" pluck "$freq" "$@" fade 0 "$len" "$(awk "BEGIN{print $len*0.9}")" gain -3
}

# A balloon pops: a bright burst of noise that dies in a tenth of a second.
sox -n "${fmt[@]}" "$out/ballonBlast.wav" synth 0.12 noise gain -6 highpass 900 fade 0 0.12 0.11 gain -4
# The saw hits a wall: a low knock.
sox -n "${fmt[@]}" "$out/colWall.wav" synth 0.18 sine 140-60 fade 0 0.18 0.16 gain -2
# The saw enters a wind zone: a soft whoosh.
sox -n "${fmt[@]}" "$out/colWind.wav" synth 0.6 pinknoise band 800 600 fade 0.2 0.6 0.35 gain -6
# A skin is unlocked: four notes going up.
for i in 0 1 2 3; do
  f=(523.25 659.25 783.99 1046.5)
  tone "$tmp/u$i.wav" 0.16 "${f[$i]}"
done
sox "$tmp"/u0.wav "$tmp"/u1.wav "$tmp"/u2.wav "$tmp"/u3.wav "$out/unlockSkin.wav"
# The success panel: a major chord that rings.
sox -n "${fmt[@]}" "$out/success.wav" synth 1.0 pluck 523.25 pluck 659.25 pluck 783.99 remix - fade 0 1.0 0.8 gain -4
# The failure panel: two notes falling.
tone "$tmp/f0.wav" 0.3 392
tone "$tmp/f1.wav" 0.5 261.63
sox "$tmp"/f0.wav "$tmp"/f1.wav "$out/failed.wav"
# Stars light up: one chime each, higher for every star.
tone "$out/star1.wav" 0.35 880
tone "$out/star2.wav" 0.35 1046.5
tone "$out/star3.wav" 0.45 1318.5
# Three stars: a quick rising sweep under a chord.
sox -n "${fmt[@]}" "$tmp/sweep.wav" synth 0.5 sine 400-1600 fade 0 0.5 0.3 gain -12
sox -n "${fmt[@]}" "$tmp/chord.wav" synth 0.8 pluck 659.25 pluck 830.61 pluck 987.77 remix - fade 0 0.8 0.6 gain -5
sox "$tmp/sweep.wav" "$tmp/chord.wav" "$out/yeah.wav"

# The music: eight bars of a light plucked tune over a soft bass, made to loop.
notes=(523.25 659.25 783.99 659.25 587.33 698.46 880 698.46 523.25 659.25 783.99 1046.5 987.77 783.99 587.33 493.88)
bass=(130.81 174.61 130.81 196)
parts=()
for i in "${!notes[@]}"; do
  tone "$tmp/n$i.wav" 0.5 "${notes[$i]}"
  parts+=("$tmp/n$i.wav")
done
sox "${parts[@]}" "$tmp/melody.wav"
bparts=()
for i in 0 1 2 3 0 1 2 3; do
  sox -n "${fmt[@]}" "$tmp/b$i.wav" synth 1.0 sine "${bass[$i]}" fade 0.05 1.0 0.3 gain -14
  bparts+=("$tmp/b$i.wav")
done
sox "${bparts[@]}" "$tmp/bassline.wav"
sox -m "$tmp/melody.wav" "$tmp/bassline.wav" "$out/BGM.wav" gain -2

ls -l "$out"
