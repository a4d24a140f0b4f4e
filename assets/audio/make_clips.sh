#!/bin/sh
# Regenerates the effect clips of this folder (sox with Ogg Vorbis support). Run from anywhere.
set -e
R="-r 22050"
note() { # file dur freq [shape]
  sox $R -c 1 -n -b 16 "$1" synth "$2" ${4:-sine} "$3" fade q 0.004 "$2" $(python3 -c "print(min(0.08, $2*0.6))") vol 0.6
}
out() { sox "$@" ; }
A=$(cd "$(dirname "$0")" && pwd)
T=$(mktemp -d)
cd "$T"
mkdir -p $A
# button: short soft click
sox $R -c 1 -n b.wav synth 0.07 sine 900-700 fade q 0.003 0.07 0.05 vol 0.5
out b.wav -C 3 $A/sound_eff_button.ogg
# popup: upward swoosh
sox $R -c 1 -n p.wav synth 0.16 sine 380-920 fade q 0.01 0.16 0.08 vol 0.45
out p.wav -C 3 $A/sound_eff_popup.ogg
# click_1: tick
sox $R -c 1 -n c.wav synth 0.045 triangle 1300 fade q 0.002 0.045 0.035 vol 0.45
out c.wav -C 3 $A/sound_eff_click_1.ogg
# clear_2: merge pop, two quick tones
note m1.wav 0.06 660; note m2.wav 0.1 990
sox m1.wav m2.wav m.wav; out m.wav -C 3 $A/sound_eff_clear_2.ogg
# newNum: arpeggio chime
note n1.wav 0.08 1047; note n2.wav 0.08 1319; note n3.wav 0.22 1568
sox n1.wav n2.wav n3.wav n.wav reverb 30; out n.wav -C 3 $A/sound_eff_newNum.ogg
# hammer: thud with knock
sox $R -c 2 -n h.wav synth 0.22 brownnoise synth 0.22 sine 140-60 remix - lowpass 900 fade q 0.002 0.22 0.18 vol 0.8
out h.wav -C 3 $A/sound_eff_item_hammer.ogg
# bomb (game ends): falling sweep with rumble
sox $R -c 2 -n o.wav synth 0.6 sine 620-90 synth 0.6 brownnoise remix - lowpass 1800 fade q 0.005 0.6 0.35 vol 0.7
out o.wav -C 3 $A/sound_eff_item_bomb.ogg
# victory: little fanfare
note v1.wav 0.12 523 square; note v2.wav 0.12 659 square; note v3.wav 0.12 784 square
sox $R -c 3 -n v4.wav synth 0.45 square 1047 sine 1319 sine 1568 remix - fade q 0.005 0.45 0.3 vol 0.35
sox v1.wav v2.wav v3.wav v4.wav v.wav vol 0.6 reverb 25; out v.wav -C 3 $A/sound_eff_victory.ogg
# levelUp: rising run + sparkle
note l1.wav 0.07 784; note l2.wav 0.07 988; note l3.wav 0.07 1175; note l4.wav 0.07 1568
sox $R -c 2 -n l5.wav synth 0.4 sine 1568 sine 2093 remix - fade q 0.005 0.4 0.3 vol 0.5
sox l1.wav l2.wav l3.wav l4.wav l5.wav l.wav reverb 30; out l.wav -C 3 $A/sound_eff_levelUp.ogg
# task: coin, two notes
note t1.wav 0.07 988 square; note t2.wav 0.2 1319 square
sox t1.wav t2.wav t.wav vol 0.5; out t.wav -C 3 $A/sound_eff_task.ogg
# achive: bright chord
sox $R -c 3 -n a.wav synth 0.6 sine 1047 sine 1319 sine 1568 remix - tremolo 12 30 fade q 0.005 0.6 0.4 vol 0.6 reverb 30
out a.wav -C 3 $A/sound_eff_achive.ogg
# Collect_Point: sparkle ping
sox $R -c 2 -n cp.wav synth 0.16 sine 1760 sine 2637 remix - fade q 0.002 0.16 0.13 vol 0.45
out cp.wav -C 3 $A/Collect_Point.ogg
# Collect_Point_3: three pings rising
sox $R -c 1 -n q1.wav synth 0.07 sine 1568 fade q 0.002 0.07 0.05 vol 0.45
sox $R -c 1 -n q2.wav synth 0.07 sine 1976 fade q 0.002 0.07 0.05 vol 0.45
sox $R -c 1 -n q3.wav synth 0.18 sine 2349 fade q 0.002 0.18 0.14 vol 0.45
sox q1.wav q2.wav q3.wav q.wav reverb 20; out q.wav -C 3 $A/Collect_Point_3.ogg
# Bonus_Score: rising blip
sox $R -c 1 -n bs.wav synth 0.12 triangle 700-1500 fade q 0.004 0.12 0.06 vol 0.5
out bs.wav -C 3 $A/Bonus_Score.ogg
# Explosion_Prize: pop burst + sparkle tail
sox $R -c 1 -n e1.wav synth 0.25 pinknoise lowpass 2500 fade q 0.002 0.25 0.22 vol 0.8
sox $R -c 3 -n e2.wav synth 0.45 sine 2093 sine 2637 sine 3136 remix - tremolo 18 60 fade q 0.01 0.45 0.35 vol 0.4
sox e1.wav e2.wav e.wav reverb 30; out e.wav -C 3 $A/Explosion_Prize.ogg
# refuse: a column that cannot take the number, a low double buzz
sox $R -c 1 -n r1.wav synth 0.06 square 220 fade q 0.003 0.06 0.03 vol 0.3
sox $R -c 1 -n r2.wav synth 0.09 square 165 fade q 0.003 0.09 0.06 vol 0.3
sox r1.wav r2.wav r.wav lowpass 1800; out r.wav -C 3 $A/sound_eff_refuse.ogg
# bgm: a soft 19.2 s loop (I-vi-IV-V arpeggios over a sine bass) for the music source
sox -r 16000 -c 1 -n p000.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p001.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p002.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p003.wav synth 0.3 triangle 1046.50 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p004.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p005.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p006.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p007.wav synth 0.3 triangle 1046.50 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n bass0.wav synth 2.4 sine 130.81 fade q 0.05 2.4 0.6 vol 0.25
sox -r 16000 -c 1 -n p008.wav synth 0.3 triangle 440.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p009.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p010.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p011.wav synth 0.3 triangle 880.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p012.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p013.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p014.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p015.wav synth 0.3 triangle 880.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n bass1.wav synth 2.4 sine 110.00 fade q 0.05 2.4 0.6 vol 0.25
sox -r 16000 -c 1 -n p016.wav synth 0.3 triangle 349.23 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p017.wav synth 0.3 triangle 440.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p018.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p019.wav synth 0.3 triangle 698.46 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p020.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p021.wav synth 0.3 triangle 440.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p022.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p023.wav synth 0.3 triangle 698.46 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n bass2.wav synth 2.4 sine 87.31 fade q 0.05 2.4 0.6 vol 0.25
sox -r 16000 -c 1 -n p024.wav synth 0.3 triangle 392.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p025.wav synth 0.3 triangle 493.88 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p026.wav synth 0.3 triangle 587.33 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p027.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p028.wav synth 0.3 triangle 587.33 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p029.wav synth 0.3 triangle 493.88 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p030.wav synth 0.3 triangle 587.33 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p031.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n bass3.wav synth 2.4 sine 98.00 fade q 0.05 2.4 0.6 vol 0.25
sox -r 16000 -c 1 -n p032.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p033.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p034.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p035.wav synth 0.3 triangle 1046.50 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p036.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p037.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p038.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p039.wav synth 0.3 triangle 1046.50 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n bass4.wav synth 2.4 sine 130.81 fade q 0.05 2.4 0.6 vol 0.25
sox -r 16000 -c 1 -n p040.wav synth 0.3 triangle 440.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p041.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p042.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p043.wav synth 0.3 triangle 880.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p044.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p045.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p046.wav synth 0.3 triangle 659.26 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p047.wav synth 0.3 triangle 880.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n bass5.wav synth 2.4 sine 110.00 fade q 0.05 2.4 0.6 vol 0.25
sox -r 16000 -c 1 -n p048.wav synth 0.3 triangle 349.23 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p049.wav synth 0.3 triangle 440.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p050.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p051.wav synth 0.3 triangle 698.46 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p052.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p053.wav synth 0.3 triangle 440.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p054.wav synth 0.3 triangle 523.25 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p055.wav synth 0.3 triangle 698.46 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n bass6.wav synth 2.4 sine 87.31 fade q 0.05 2.4 0.6 vol 0.25
sox -r 16000 -c 1 -n p056.wav synth 0.3 triangle 392.00 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p057.wav synth 0.3 triangle 493.88 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p058.wav synth 0.3 triangle 587.33 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p059.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p060.wav synth 0.3 triangle 587.33 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p061.wav synth 0.3 triangle 493.88 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p062.wav synth 0.3 triangle 587.33 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n p063.wav synth 0.3 triangle 783.99 fade q 0.005 0.3 0.25 vol 0.35
sox -r 16000 -c 1 -n bass7.wav synth 2.4 sine 98.00 fade q 0.05 2.4 0.6 vol 0.25
sox p000.wav p001.wav p002.wav p003.wav p004.wav p005.wav p006.wav p007.wav p008.wav p009.wav p010.wav p011.wav p012.wav p013.wav p014.wav p015.wav p016.wav p017.wav p018.wav p019.wav p020.wav p021.wav p022.wav p023.wav p024.wav p025.wav p026.wav p027.wav p028.wav p029.wav p030.wav p031.wav p032.wav p033.wav p034.wav p035.wav p036.wav p037.wav p038.wav p039.wav p040.wav p041.wav p042.wav p043.wav p044.wav p045.wav p046.wav p047.wav p048.wav p049.wav p050.wav p051.wav p052.wav p053.wav p054.wav p055.wav p056.wav p057.wav p058.wav p059.wav p060.wav p061.wav p062.wav p063.wav mel.wav
sox bass0.wav bass1.wav bass2.wav bass3.wav bass4.wav bass5.wav bass6.wav bass7.wav bass.wav
sox -m mel.wav bass.wav bgm.wav reverb 40 50 80 trim 0 19.2 vol 1.6
sox bgm.wav -C -1 $A/bgm.ogg
rm -rf "$T"
