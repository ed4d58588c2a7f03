#!/usr/bin/env python3
"""Writes the game's music as sound recipes: every note is a tone layer of its own.

    tools/music/generate_music.py            # rewrites assets/sounds/music_*.json

Two pieces, both seamless loops on the music group:
- music_menu: the main menu's theme, A minor at 96 beats a minute; a pad, a bass, an arpeggio
  and soft drums over eight bars (i VI III VII i VI v V).
- music_level_calm: the bed under a level, D minor, slow: two drifting pads, a low wind and a few
  bell notes far apart, quiet enough to sit under gunfire.
The same script always writes the same files.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOUNDS = os.path.join(ROOT, "assets", "sounds")

NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9,
              "A#": 10, "B": 11}


def hz(note):
    """Frequency of a note such as "A3" or "C#4" (A4 = 440 Hz)."""
    name, octave = note[:-1], int(note[-1])
    semitones = NOTE_INDEX[name] + 12 * (octave + 1) - 69
    return round(440.0 * 2.0 ** (semitones / 12.0), 3)


def tone(note, start, length, wave="sine", gain=1.0, attack=0.01, decay=0.0, sustain=1.0,
         release=0.05, cutoff=None, vibrato=None):
    layer = {"source": "tone", "wave": wave, "frequency": hz(note), "start": round(start, 4),
             "length": round(length, 4),
             "envelope": {"attack": attack, "decay": decay, "sustain": sustain, "release": release},
             "gain": round(gain, 4)}
    if cutoff:
        layer["filter"] = {"type": "lowpass", "cutoff": cutoff}
    if vibrato:
        layer["vibrato"] = {"rate": vibrato[0], "depth": vibrato[1]}
    return layer


def menu_theme():
    beat = 60.0 / 96.0
    bar = 4 * beat
    chords = [("A", ["A3", "C4", "E4"]), ("F", ["F3", "A3", "C4"]), ("C", ["C3", "E3", "G3"]),
              ("G", ["G3", "B3", "D4"]), ("A", ["A3", "C4", "E4"]), ("F", ["F3", "A3", "C4"]),
              ("E", ["E3", "G3", "B3"]), ("E", ["E3", "G#3", "B3"])]
    roots = {"A": "A2", "F": "F2", "C": "C2", "G": "G2", "E": "E2"}
    layers = []
    for i, (root, notes) in enumerate(chords):
        at = i * bar
        for note in notes:  # the pad swells in and lets go before the next chord
            layers.append(tone(note, at, bar, wave="saw", gain=0.10, attack=0.35, release=0.4,
                               cutoff=900, vibrato=(4.5, 0.003)))
        for half in range(2):  # the bass on the bar's two halves
            layers.append(tone(roots[root], at + half * 2 * beat, 2 * beat - 0.05, wave="triangle",
                               gain=0.45, attack=0.02, decay=0.9, sustain=0.6, release=0.1))
        pattern = [notes[0], notes[1], notes[2], notes[1]] * 2
        for step, note in enumerate(pattern):  # eighth notes an octave up
            high = note[:-1] + str(int(note[-1]) + 1)
            layers.append(tone(high, at + step * beat / 2, beat / 2 - 0.02, wave="square",
                               gain=0.07, attack=0.005, decay=0.25, sustain=0.2, release=0.05,
                               cutoff=2400))
        for kick in (0, 2):  # soft drums: a kick on one and three, a hat on the off-beats
            layers.append({"source": "tone", "wave": "sine", "frequency": 110,
                           "frequencyEnd": 42, "start": round(at + kick * beat, 4),
                           "length": 0.25,
                           "envelope": {"attack": 0.002, "decay": 0.22, "sustain": 0.0},
                           "gain": 0.5})
        for off in range(4):
            layers.append({"source": "noise", "color": "white",
                           "filter": {"type": "highpass", "cutoff": 7000},
                           "start": round(at + off * beat + beat / 2, 4), "length": 0.06,
                           "envelope": {"attack": 0.001, "decay": 0.05, "sustain": 0.0},
                           "gain": 0.08})
    return {"length": round(8 * bar, 4), "loop": True, "seed": 301, "peak": 0.5,
            "layers": layers}


def level_bed():
    length = 24.0
    pads = [(0.0, ["D3", "A3", "F4"]), (12.0, ["A#2", "F3", "D4"])]
    layers = []
    for start, notes in pads:
        for j, note in enumerate(notes):
            layers.append(tone(note, start, 12.0, wave="triangle", gain=0.16, attack=3.0,
                               release=3.5, cutoff=700, vibrato=(0.2 + 0.07 * j, 0.004)))
    layers.append({"source": "noise", "color": "brown",
                   "filter": {"type": "lowpass", "cutoff": 300},
                   "tremolo": {"rate": 0.125, "depth": 0.5}, "gain": 0.25})
    bells = [(1.5, "A4"), (5.0, "F4"), (8.5, "D5"), (13.5, "F4"), (17.0, "D4"), (20.5, "C5")]
    for at, note in bells:  # struck, then rung out
        layers.append(tone(note, at, 3.0, gain=0.12, attack=0.004, decay=2.8, sustain=0.0,
                           release=0.2))
        layers.append(tone(note[:-1] + str(int(note[-1]) + 1), at, 1.5, gain=0.03,
                           attack=0.004, decay=1.4, sustain=0.0, release=0.1))
    return {"length": length, "loop": True, "seed": 302, "peak": 0.35, "layers": layers}


def write(name, recipe):
    path = os.path.join(SOUNDS, name + ".json")
    with open(path, "w") as out:
        out.write("{\n")
        keys = [k for k in recipe if k != "layers"]
        for key in keys:
            out.write('  "%s": %s,\n' % (key, json.dumps(recipe[key])))
        out.write('  "layers": [\n')
        out.write(",\n".join("    " + json.dumps(layer) for layer in recipe["layers"]))
        out.write("\n  ]\n}\n")


if __name__ == "__main__":
    write("music_menu", menu_theme())
    write("music_level_calm", level_bed())
