#!/usr/bin/env bash
# Makes every sound the game plays: short, distinct and quiet OGG files under Resources/AndroidSound/.
# Each effect is a small sox synthesis (tone, sweep or noise with its own envelope); the two music
# tracks are short looping tunes. Output is reproducible (fixed Ogg serial numbers).
# Usage: tools/gen_sounds.sh [OUTPUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/Resources/AndroidSound}
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/zombie-sounds-$$-XXXXXX")
trap 'rm -rf "$work"' EXIT
rate=22050
serial=1000

encode() { # name wav gain_db
  local name=$1 wav=$2 level=$3
  sox -R "$wav" -r $rate -c 1 -b 16 -e signed-integer "$work/$name.norm.wav" gain -n "$level"
  serial=$((serial + 1))
  oggenc -Q -q 1 --serial "$serial" -o "$out/$name.OGG" "$work/$name.norm.wav"
}

effect() { # name sox-synth-and-effects...
  local name=$1; shift
  sox -R -V1 -n -r $rate -c 1 "$work/$name.wav" "$@"
  encode "$name" "$work/$name.wav" -16
}

tune() { # name seconds-per-note instrument note...
  local name=$1 step=$2 voice=$3; shift 3
  local parts=() i=0
  for note in "$@"; do
    if [ "$note" = "-" ]; then
      sox -R -n -r $rate -c 1 "$work/$name.$i.wav" trim 0 "$step"
    else
      sox -R -n -r $rate -c 1 "$work/$name.$i.wav" synth "$step" "$voice" "$note" fade q 0.01 "$step" 0.08
    fi
    parts+=("$work/$name.$i.wav"); i=$((i + 1))
  done
  sox -R "${parts[@]}" "$work/$name.wav"
  encode "$name" "$work/$name.wav" -20
}

# Music: a calm minor arpeggio for the menus, a faster driving figure for battle.
tune bg_main 0.25 pluck A3 C4 E4 A4 E4 C4 F3 A3 C4 F4 C4 A3 G3 B3 D4 G4 D4 B3 E3 G#3 B3 E4 - -
tune bg_stage1 0.15 square E2 E2 G2 E2 A2 E2 G2 E2 E2 E2 B2 E2 C3 B2 A2 G2 E2 E2 G2 E2 A2 E2 D3 C3

# Results
effect win synth 0.15 sine C5 : synth 0.15 sine E5 : synth 0.3 sine G5 fade 0 0.3 0.2
effect lose synth 0.6 sawtooth 400-150 lowpass 1500 fade 0 0.6 0.3

# Enemies
effect enemy_hurt synth 0.12 square 180-120 fade 0 0.12 0.08
effect enemy1_death synth 0.5 sawtooth 220-60 lowpass 900 tremolo 12 60 fade 0 0.5 0.3
effect enemy2_death synth 0.6 sawtooth 140-40 lowpass 600 tremolo 8 70 fade 0 0.6 0.4
effect enemy3_death synth 0.45 sine 700-250 tremolo 20 50 fade 0 0.45 0.25
effect enemy4_death synth 0.35 square 500-900 : synth 0.2 square 900-300 fade 0 0.2 0.15
effect box synth 0.25 brownnoise lowpass 700 fade 0 0.25 0.2

# Hero
effect player_hurt synth 0.2 triangle 300-200 tremolo 30 40 fade 0 0.2 0.12
effect player1_death synth 0.7 triangle 260-80 fade 0 0.7 0.5
effect player_death synth 0.7 sine 520-160 tremolo 6 40 fade 0 0.7 0.5
effect player_skill synth 0.5 sine 300-1200 fade 0.02 0.5 0.2
effect revive_1 synth 0.6 sine 400-800 sine 600-1200 fade 0.05 0.6 0.3
effect combo synth 0.08 square G5 : synth 0.12 square C6 fade 0 0.12 0.08
effect item synth 0.08 sine E6 : synth 0.12 sine B6 fade 0 0.12 0.08
effect bullet synth 0.1 square 900 : synth 0.1 square 1200 fade 0 0.1 0.06
effect reload synth 0.06 whitenoise highpass 2000 : synth 0.1 pluck 300 : synth 0.06 whitenoise highpass 3000 fade 0 0.06 0.04
effect change synth 0.15 pluck 500 : synth 0.1 pluck 700
effect upgrade synth 0.1 sine C5 : synth 0.1 sine G5 : synth 0.1 sine C6 : synth 0.25 sine E6 fade 0 0.25 0.2

# Weapons
effect weapon_none synth 0.06 square 150 fade 0 0.06 0.04
effect weapon_pistol synth 0.14 whitenoise lowpass 2500 fade 0 0.14 0.12
effect weapon_machinegun synth 0.07 whitenoise lowpass 4000 fade 0 0.07 0.06
effect weapon_japanese synth 0.25 pinknoise bandpass 3000 800 fade 0.02 0.25 0.15 : synth 0.08 triangle 1400 fade 0 0.08 0.06
effect weapon_japanese_unhit synth 0.3 pinknoise bandpass 1800 600 fade 0.05 0.3 0.2
effect weapon_stick synth 0.12 brownnoise lowpass 1200 : synth 0.08 triangle 200 fade 0 0.08 0.06
effect weapon_stick_unhit synth 0.25 pinknoise bandpass 900 400 fade 0.05 0.25 0.18
effect weapon_tyrant synth 0.18 brownnoise lowpass 500 overdrive 10 fade 0 0.18 0.14
effect weapon_grenade synth 0.35 sine 900-300 fade 0 0.35 0.1
effect weapon_laser synth 0.4 sawtooth 1800-600 tremolo 40 60 fade 0 0.4 0.2
effect weapon_rpg synth 0.6 brownnoise lowpass 400 overdrive 15 fade 0 0.6 0.45

# Buttons
effect btn_press synth 0.05 sine 1000 fade 0 0.05 0.03
effect btn_close synth 0.08 sine 800-500 fade 0 0.08 0.05
effect btn_panel synth 0.15 sine 500-900 fade 0 0.15 0.08
effect btn_buy synth 0.08 triangle E6 : synth 0.08 triangle G6 : synth 0.12 triangle C7 fade 0 0.12 0.08
effect btn_equip synth 0.1 pluck 600 : synth 0.12 pluck 900
effect btn_unequip synth 0.1 pluck 900 : synth 0.12 pluck 600

echo "gen_sounds: $(ls "$out"/*.OGG | wc -l) files in $out"
