"""Sound: voices from espeak-ng, effects synthesised by sox, tunes written in numbered
notation (assets/music/*.notes) rendered by fluidsynth with the General MIDI sound font,
all encoded by lame.

Voices are slow and a little high so that a small child can follow them, and every file
is normalised below full scale so that nothing clips."""

import os
import struct

import common

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
# The sound font is 148 MB; loading only the samples a tune plays (the same samples, so
# the same sound to the bit) saves most of a short render's time.
FLUIDSYNTH = ["fluidsynth", "-ni", "-q", "-o", "synth.dynamic-sample-loading=1"]
RATE = 44100

# espeak-ng settings for small listeners: slow, slightly raised pitch, a softer variant.
# Mandarin uses the pinyin-reading voice: the plain "cmn" voice turns characters into
# pinyin with tone digits and then reads those digits aloud as English numbers.
VOICES = {
    "cmn": ["-v", "cmn-latn-pinyin+f3", "-s", "130", "-p", "62"],
    "en": ["-v", "en-us+f3", "-s", "125", "-p", "60"],
}


def _tmp(target, tag):
    return f"{target}.{tag}.wav"


def _encode(wav, target, bitrate, mono=True):
    cmd = ["lame", "--quiet", "--noreplaygain", "-b", str(bitrate)]
    if mono:
        cmd += ["-m", "m"]
    common.run(cmd + [wav, target])


def voice(entry, target, ctx):
    a = entry["args"]
    raw, clean = _tmp(target, "raw"), _tmp(target, "clean")
    try:
        common.run(["espeak-ng"] + VOICES[a.get("lang", "cmn")] + ["-w", raw, a["text"]])
        # Trim espeak's leading silence, leave a short breath at both ends, peak at -1 dBFS.
        common.run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", clean,
                    "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
                    "pad", "0.05", "0.12", "gain", "-n", "-1"])
        _encode(clean, target, 64)
    finally:
        for p in (raw, clean):
            if os.path.exists(p):
                os.remove(p)


# ---- effects -------------------------------------------------------------------------------

# Each effect is a list of segments; a segment is the argument list of one "sox -n synth"
# call followed by its own effects. Segments are joined end to end.
EFFECTS = {
    "click": [["synth", "0.07", "sine", "1200-700", "fade", "0", "0.07", "0.05"]],
    "tap": [["synth", "0.12", "pluck", "660", "fade", "0", "0.12", "0.08"]],
    "chime_up": [["synth", "0.11", "sine", "784", "fade", "0", "0.11", "0.03"],
                 ["synth", "0.28", "sine", "1047", "fade", "0", "0.28", "0.2"]],
    "buzz": [["synth", "0.32", "square", "220-150", "lowpass", "1500", "fade", "0", "0.32", "0.1"]],
    "buzz_short": [["synth", "0.16", "square", "200", "lowpass", "1200", "fade", "0", "0.16", "0.05"]],
    "thud": [["synth", "0.18", "sine", "160-70", "fade", "0", "0.18", "0.12"]],
    "error": [["synth", "0.14", "triangle", "523", "fade", "0", "0.14", "0.04"],
              ["synth", "0.24", "triangle", "392", "fade", "0", "0.24", "0.15"]],
    "tick": [["synth", "0.05", "pinknoise", "highpass", "2500", "fade", "0", "0.05", "0.04"],
             ["synth", "0.25", "sine", "0", "vol", "0"]],
    "tock": [["synth", "0.06", "square", "1500", "highpass", "900", "fade", "0", "0.06", "0.05"],
             ["synth", "0.2", "sine", "0", "vol", "0"]],
    "whoosh": [["synth", "0.45", "pinknoise", "bandpass", "1800", "1.2q", "fade", "q", "0.15", "0.45", "0.3"]],
    "slide_down": [["synth", "0.35", "triangle", "900-300", "fade", "0", "0.35", "0.15"]],
    "slide_up": [["synth", "0.25", "triangle", "300-900", "fade", "0", "0.25", "0.1"]],
    "arpeggio": [["synth", "0.12", "pluck", "523"], ["synth", "0.12", "pluck", "659"],
                 ["synth", "0.12", "pluck", "784"], ["synth", "0.5", "pluck", "1047", "fade", "0", "0.5", "0.35"]],
    "fanfare": [["synth", "0.14", "sawtooth", "523", "lowpass", "2500"], ["synth", "0.14", "sawtooth", "659", "lowpass", "2500"],
                ["synth", "0.14", "sawtooth", "784", "lowpass", "2500"],
                ["synth", "0.7", "sawtooth", "1047", "lowpass", "2500", "tremolo", "6", "30", "fade", "0", "0.7", "0.4"]],
    "sad": [["synth", "0.3", "triangle", "392", "fade", "0", "0.3", "0.05"], ["synth", "0.3", "triangle", "370", "fade", "0", "0.3", "0.05"],
            ["synth", "0.7", "triangle", "349-300", "fade", "0", "0.7", "0.4"]],
    "pop": [["synth", "0.09", "whitenoise", "lowpass", "3000", "fade", "0", "0.09", "0.08"]],
    "bloop": [["synth", "0.13", "sine", "300-900", "fade", "0", "0.13", "0.05"]],
    "coin": [["synth", "0.08", "square", "988", "lowpass", "4000"], ["synth", "0.3", "square", "1319", "lowpass", "4000", "fade", "0", "0.3", "0.25"]],
    "boing": [["synth", "0.3", "sine", "250-700", "tremolo", "18", "40", "fade", "0", "0.3", "0.15"]],
    "pick": [["synth", "0.1", "triangle", "440-660", "fade", "0", "0.1", "0.06"]],
    "drop": [["synth", "0.14", "triangle", "660-392", "fade", "0", "0.14", "0.1"]],
}


def effect(entry, target, ctx):
    segs = EFFECTS[entry["args"]["effect"]]
    parts = []
    try:
        for i, seg in enumerate(segs):
            p = _tmp(target, f"s{i}")
            common.run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", p] + seg)
            parts.append(p)
        joined = _tmp(target, "joined")
        parts.append(joined)
        common.run(["sox", "-R"] + parts[:-1] + [joined, "pad", "0", "0.02", "gain", "-n", "-3"])
        _encode(joined, target, 80)
    finally:
        for p in parts:
            if os.path.exists(p):
                os.remove(p)


# ---- tunes ---------------------------------------------------------------------------------

DEGREES = {"1": 0, "2": 2, "3": 4, "4": 5, "5": 7, "6": 9, "7": 11}


def parse_notes(text):
    """Numbered notation: 1-7 are do to ti, 0 a rest; ' raises and , lowers an octave;
    each _ halves a note, each - after it adds a beat, . makes it dotted; | ends a bar."""
    meta = {"tempo": 100, "key": 60, "program": 0, "bass": 32, "title": "", "title_cn": ""}
    notes, bars, bar = [], [], []
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        if ":" in line and line.split(":", 1)[0] in meta:
            k, v = (s.strip() for s in line.split(":", 1))
            meta[k] = v if k.startswith("title") else int(v)
            continue
        for tok in line.split():
            if tok == "|":
                if bar:
                    bars.append(bar)
                bar = []
                continue
            if tok == "-":
                if not notes:
                    raise common.RecipeError("a tune cannot start with -")
                notes[-1][1] += 1.0
                bar[-1][1] += 1.0
                continue
            deg = tok[0]
            if deg not in DEGREES and deg != "0":
                raise common.RecipeError(f"bad note {tok!r}")
            octave = tok.count("'") - tok.count(",")
            beats = 0.5 ** tok.count("_")
            if "." in tok:
                beats *= 1.5
            pitch = None if deg == "0" else meta["key"] + DEGREES[deg] + 12 * octave
            notes.append([pitch, beats, tok])
            bar.append([pitch, beats, tok])
    if bar:
        bars.append(bar)
    return meta, notes, bars


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _track(events):
    """events: (tick, bytes) sorted by tick."""
    data, last = b"", 0
    for tick, msg in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        data += _vlq(tick - last) + msg
        last = tick
    data += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def tune_midi(meta, bars, repeats):
    tpb = 480
    mel, bass = [], []
    tempo = int(60_000_000 / meta["tempo"])
    mel.append((0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")))
    mel.append((0, bytes([0xC0, meta["program"]])))
    bass.append((0, bytes([0xC1, meta["bass"]])))
    t = 0
    for _ in range(repeats):
        for bar in bars:
            bar_start = t
            for pitch, beats, _tok in bar:
                dur = int(beats * tpb)
                if pitch is not None:
                    mel.append((t, bytes([0x90, pitch, 96])))
                    mel.append((t + int(dur * 0.92), bytes([0x80, pitch, 0])))
                t += dur
            # A soft bass note on the bar's first sounding pitch keeps the tune warm.
            first = next((p for p, _b, _t in bar if p is not None), None)
            if first is not None:
                root = first - 24
                bass.append((bar_start, bytes([0x91, root, 60])))
                bass.append((t - 10, bytes([0x81, root, 0])))
    seconds = t / tpb * 60 / meta["tempo"]
    head = b"MThd" + struct.pack(">IHHH", 6, 1, 2, tpb)
    return head + _track(mel) + _track(bass), seconds


LEAD_IN_SECONDS = 4.0


def music(entry, target, ctx):
    a = entry["args"]
    src = os.path.join(ctx.assets, "music", a["tune"] + ".notes")
    with open(src, encoding="utf-8") as f:
        meta, notes, bars = parse_notes(f.read())
    if "tempo" in a:
        meta["tempo"] = int(a["tempo"])
    if "program" in a:
        meta["program"] = int(a["program"])
    _, one = tune_midi(meta, bars, 1)
    loop = a.get("loop", True)
    if loop:
        reps = max(1, int(float(a.get("seconds", 40)) // one))
        while reps * one < 30:
            reps += 1
        while reps > 1 and reps * one > 90:
            reps -= 1
    else:
        reps = 1
    # The loop is one pass played after the closing bars of the pass before, so that its
    # opening already carries their ringing and joins the end seamlessly; it is laid end to
    # end as often as the loop needs. Every pass would sound the same (the same notes over
    # the same ringing), so the synthesiser plays one instead of one for each repeat, and
    # every join, the file's own end to start included, is the join a longer performance
    # would have. The lead-in is longer than any note rings on (under three seconds).
    lead = bars
    if loop:
        for k in range(1, len(bars) + 1):
            if tune_midi(meta, bars[-k:], 1)[1] >= LEAD_IN_SECONDS:
                lead = bars[-k:]
                break
    start = tune_midi(meta, lead, 1)[1] if loop else 0.0
    midi, _ = tune_midi(meta, lead + bars if loop else bars, 1)
    mid, raw, cut = target + ".mid", _tmp(target, "raw"), _tmp(target, "cut")
    try:
        common.write_atomic(mid, midi)
        common.run(FLUIDSYNTH + ["-g", "0.5", "-r", str(RATE), "-F", raw, SOUNDFONT, mid])
        if loop:
            common.run(["sox", "-R", raw, cut, "trim", f"{start:.4f}", f"{one:.4f}", "repeat", str(reps - 1),
                        "gain", "-n", "-2"])
        else:
            common.run(["sox", "-R", raw, cut, "trim", "0", f"{one + 1.0:.4f}", "fade", "0", "-0", "0.6", "gain", "-n", "-2"])
        _encode(cut, target, 96, mono=False)
    finally:
        for p in (mid, raw, cut):
            if os.path.exists(p):
                os.remove(p)


def note(entry, target, ctx):
    """One key of the number keyboard: a single piano note."""
    pitch = int(entry["args"]["pitch"])
    meta = {"tempo": 60, "program": int(entry["args"].get("program", 0)), "bass": 0}
    tpb = 480
    ev = [(0, bytes([0xC0, meta["program"]])), (0, bytes([0x90, pitch, 110])), (int(tpb * 0.9), bytes([0x80, pitch, 0]))]
    midi = b"MThd" + struct.pack(">IHHH", 6, 1, 1, tpb) + _track(ev)
    mid, raw, cut = target + ".mid", _tmp(target, "raw"), _tmp(target, "cut")
    try:
        common.write_atomic(mid, midi)
        common.run(FLUIDSYNTH + ["-g", "0.6", "-r", str(RATE), "-F", raw, SOUNDFONT, mid])
        common.run(["sox", "-R", raw, cut, "remix", "-", "trim", "0", "1.4", "fade", "0", "-0", "0.3", "gain", "-n", "-2"])
        _encode(cut, target, 80)
    finally:
        for p in (mid, raw, cut):
            if os.path.exists(p):
                os.remove(p)


BUILDERS = {"voice": voice, "effect": effect, "music": music, "note": note}


def inputs(entry, ctx):
    if entry["recipe"] == "music":
        return [os.path.join(ctx.assets, "music", entry["args"]["tune"] + ".notes")]
    return []
