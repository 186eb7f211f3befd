"""Small additive synthesiser for the music and sound effects (stdlib only).

Everything is deterministic: noise comes from a fixed linear congruential
generator and oggenc is given a fixed stream serial.
"""
import array
import json
import math
import os
import subprocess
import wave

SR = 44100


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


class Track:
    """Mono float buffer; with wrap=True notes that run past the end continue
    at the start, so a looped track has no seam."""

    def __init__(self, seconds, wrap=False):
        self.n = int(round(seconds * SR))
        self.buf = array.array("d", bytes(8 * self.n))
        self.wrap = wrap

    def add(self, start_s, samples):
        i0 = int(round(start_s * SR))
        buf, n = self.buf, self.n
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.wrap:
                    break
                i %= n
            buf[i] += v


# The instruments' shapes, shared with the score the web page renders (write_score).
MALLET_ATTACK = 0.006
MALLET_RELEASE = 0.03
PAD_ATTACK = 0.35
PAD_RELEASE = 0.5
PAD_HARMONICS = ((1, 1.0), (3, 0.18), (5, 0.05))


def mallet(freq, dur, amp, partials=((1, 1.0), (2.0, 0.22), (3.98, 0.08)), decay=3.5, attack=MALLET_ATTACK):
    """Soft struck tone: a few sine partials under an exponential decay."""
    n = int(dur * SR)
    out = [0.0] * n
    for ratio, a in partials:
        w = 2 * math.pi * freq * ratio / SR
        d = math.exp(-decay * ratio ** 0.5 / SR)
        env = amp * a
        for k in range(n):
            out[k] += env * math.sin(w * k)
            env *= d
    na = int(attack * SR)
    for k in range(min(na, n)):
        out[k] *= k / na
    nr = min(n, int(MALLET_RELEASE * SR))
    for k in range(nr):
        out[n - 1 - k] *= k / nr
    return out


def pad(freq, dur, amp, attack=PAD_ATTACK, release=PAD_RELEASE):
    n = int(dur * SR)
    w = 2 * math.pi * freq / SR
    out = [0.0] * n
    na, nr = int(attack * SR), int(release * SR)
    for k in range(n):
        e = min(1.0, k / na) * min(1.0, (n - k) / nr)
        out[k] = amp * e * sum(a * math.sin(h * w * k) for h, a in PAD_HARMONICS)
    return out


class Lcg:
    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 0x3FFFFFFF - 1.0


def normalise(buf, peak_db=None, rms_db=None):
    peak = max(abs(v) for v in buf) or 1.0
    if rms_db is not None:
        rms = math.sqrt(sum(v * v for v in buf) / len(buf)) or 1.0
        g = 10 ** (rms_db / 20.0) / rms
        if peak * g > 10 ** (-6 / 20.0):
            g = 10 ** (-6 / 20.0) / peak
    else:
        g = 10 ** (peak_db / 20.0) / peak
    for i in range(len(buf)):
        buf[i] *= g


def write_wav(path, buf):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = array.array("h", (max(-32767, min(32767, int(round(v * 32767)))) for v in buf))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())


# ---- pieces -----------------------------------------------------------------

BPM = 96.0
BEAT = 60.0 / BPM

# Chords per bar (MIDI roots/triads), C major, 16 bars.
C, Dm, Em, F, G, Am = (48, 52, 55), (50, 53, 57), (52, 55, 59), (53, 57, 60), (55, 59, 62), (57, 60, 64)
BARS = [C, Am, F, G, C, Em, F, G, Am, F, C, G, F, G, C, C]

# Melody, one token per eighth note: MIDI number, "-" holds, "." rests.
MELODY = """
72 - 76 - 79 - 76 - | 76 - 72 - 69 - 72 - | 72 - 69 - 65 - 69 72 | 74 - - - 71 - 67 - |
72 - 76 - 79 - 81 79 | 79 - 76 - 71 - 76 - | 77 - 76 - 74 - 72 - | 74 - - - . . 79 - |
81 - 79 - 76 - 72 - | 77 - 76 - 74 - 72 - | 76 - 74 - 72 - 76 79 | 79 - 77 - 74 - 71 - |
72 - 74 - 77 - 81 - | 79 - 77 - 74 - 71 - | 72 - - - 76 - 74 - | 72 - - - . . . . |
"""


# The music as a list of voices, each one note of one instrument:
#   ("mallet", start, hz, seconds, amp, partials, decay)  struck tone (mallet() above)
#   ("pad", start, hz, seconds, amp)                       held chord tone (pad() above)
# The ogg is rendered from it here; the web page renders the same list itself (bgm.score.json).
BGM_RMS_DB = -21.0


def bgm_score():
    bars = len(BARS)
    voices = []
    toks = [x for x in MELODY.split() if x != "|"]
    i = 0
    while i < len(toks):
        tok = toks[i]
        j = i + 1
        while j < len(toks) and toks[j] == "-":
            j += 1
        if tok != ".":
            dur = (j - i) * BEAT / 2
            voices.append(("mallet", i * BEAT / 2, midi_hz(int(tok)), dur + 1.2, 0.34,
                           ((1, 1.0), (2.0, 0.22), (3.98, 0.08)), 2.6))
        i = j
    for b, chord in enumerate(BARS):
        t0 = b * 4 * BEAT
        root = chord[0] - 12
        # Bass on beats 1 and 3, a soft pad under the whole bar, off-beat chord taps.
        voices.append(("mallet", t0, midi_hz(root), 2 * BEAT + 0.6, 0.42, ((1, 1.0), (2, 0.15)), 2.2))
        voices.append(("mallet", t0 + 2 * BEAT, midi_hz(root + 7), 2 * BEAT + 0.6, 0.34, ((1, 1.0), (2, 0.15)),
                       2.2))
        for m in chord:
            voices.append(("pad", t0, midi_hz(m), 4 * BEAT + 0.3, 0.045))
        for k in (1, 3):
            for m in chord:
                voices.append(("mallet", t0 + k * BEAT + BEAT / 2, midi_hz(m + 12), 0.5, 0.05,
                               ((1, 1.0), (2.0, 0.22), (3.98, 0.08)), 7.0))
    return bars * 4 * BEAT, voices


def bgm():
    length, voices = bgm_score()
    t = Track(length, wrap=True)
    for v in voices:
        if v[0] == "mallet":
            _, start, hz, dur, amp, partials, decay = v
            t.add(start, mallet(hz, dur, amp, partials, decay=decay))
        else:
            _, start, hz, dur, amp = v
            t.add(start, pad(hz, dur, amp))
    normalise(t.buf, rms_db=BGM_RMS_DB)
    return t.buf


def write_score(path):
    """The music's voices as the page reads them: its length, loudness and the shapes of mallet() and pad()."""
    length, voices = bgm_score()
    score = {
        "seconds": length, "wrap": True, "rmsDb": BGM_RMS_DB, "peakDb": -6.0,
        "mallet": {"attack": MALLET_ATTACK, "release": MALLET_RELEASE},
        "pad": {"attack": PAD_ATTACK, "release": PAD_RELEASE, "harmonics": [list(h) for h in PAD_HARMONICS]},
        "voices": [[v[0], round(v[1], 6), round(v[2], 4), round(v[3], 6), v[4]] +
                   ([[list(p) for p in v[5]], v[6]] if v[0] == "mallet" else []) for v in voices],
    }
    with open(path, "w", encoding="utf-8") as f:
        json.dump(score, f, separators=(",", ":"))
        f.write("\n")


def flip():
    n = int(0.20 * SR)
    t = Track(0.22)
    rnd = Lcg(20240607)
    out = [0.0] * n
    lp = bp = 0.0
    for k in range(n):
        x = k / n
        env = math.sin(math.pi * min(1.0, x / 0.7)) ** 2 if x < 0.7 else 0.0
        c = 0.08 + 0.25 * x  # sweep the band upwards: a soft "swish"
        lp += c * (rnd.next() - lp)
        bp += c * (lp - bp)
        out[k] = (lp - bp) * env * 2.5
    t.add(0, out)
    pop = []
    for k in range(int(0.09 * SR)):
        f = 520 + 500 * k / (0.09 * SR)
        pop.append(0.35 * math.sin(2 * math.pi * f * k / SR) * math.exp(-k / (0.025 * SR)))
    t.add(0.10, pop)
    normalise(t.buf, peak_db=-6.0)
    return t.buf


def tap():
    t = Track(0.14)
    out = []
    n = int(0.12 * SR)
    ph = 0.0
    for k in range(n):
        f = 900 - 300 * k / n
        ph += 2 * math.pi * f / SR
        env = min(1.0, k / (0.002 * SR)) * math.exp(-k / (0.022 * SR))
        out.append(env * (math.sin(ph) + 0.2 * math.sin(2 * ph)))
    t.add(0, out)
    normalise(t.buf, peak_db=-8.0)
    return t.buf


def jingle():
    t = Track(3.2)
    notes = [(0.0, 72), (0.14, 76), (0.28, 79), (0.42, 84), (0.70, 81), (0.84, 84)]
    for s, m in notes:
        t.add(s, mallet(midi_hz(m), 0.9, 0.5, decay=4.0))
    for m in (60, 64, 67, 72, 76, 79, 84):
        t.add(1.05, mallet(midi_hz(m), 2.1, 0.22, decay=1.6))
    for k, m in enumerate((96, 100, 103, 108)):
        t.add(1.15 + 0.09 * k, mallet(midi_hz(m), 0.6, 0.08, decay=6.0))
    n = len(t.buf)
    for k in range(int(0.4 * SR)):
        t.buf[n - 1 - k] *= k / (0.4 * SR)
    normalise(t.buf, peak_db=-6.0)
    return t.buf


def pair():
    """Two bright notes going up and a twinkle: found it."""
    t = Track(0.9)
    t.add(0.0, mallet(midi_hz(79), 0.5, 0.5, decay=5.0))
    t.add(0.11, mallet(midi_hz(84), 0.75, 0.55, decay=4.0))
    for k, m in enumerate((96, 100, 103)):
        t.add(0.22 + 0.06 * k, mallet(midi_hz(m), 0.4, 0.1, decay=8.0))
    normalise(t.buf, peak_db=-6.0)
    return t.buf


def miss():
    """A soft, round "boop-boop" going down: not this time, no alarm."""
    t = Track(0.6)
    for s, f0, f1 in ((0.0, 392.0, 370.0), (0.2, 330.0, 294.0)):
        n = int(0.22 * SR)
        ph = 0.0
        out = []
        for k in range(n):
            f = f0 + (f1 - f0) * k / n
            ph += 2 * math.pi * f / SR
            env = min(1.0, k / (0.01 * SR)) * math.exp(-k / (0.07 * SR))
            out.append(env * (math.sin(ph) + 0.25 * math.sin(2 * ph)))
        t.add(s, out)
    normalise(t.buf, peak_db=-9.0)
    return t.buf


def clear():
    """A run of twinkles up the scale over the clear's hopping cards."""
    t = Track(1.8)
    for k, m in enumerate((72, 76, 79, 84, 88, 91, 96)):
        t.add(0.09 * k, mallet(midi_hz(m), 0.8, 0.32, decay=4.5))
    for m in (72, 76, 79, 84):
        t.add(0.7, mallet(midi_hz(m), 1.1, 0.16, decay=2.4))
    n = len(t.buf)
    for k in range(int(0.3 * SR)):
        t.buf[n - 1 - k] *= k / (0.3 * SR)
    normalise(t.buf, peak_db=-6.0)
    return t.buf


# New sounds go at the end: the position sets each file's stream serial.
SOUNDS = [("bgm", bgm, 2), ("flip", flip, 4), ("jingle", jingle, 4), ("tap", tap, 4), ("pair", pair, 4),
          ("miss", miss, 4), ("clear", clear, 4)]


def make_all(out_dir, wav_dir, filt=""):
    os.makedirs(out_dir, exist_ok=True)
    for serial, (name, fn, quality) in enumerate(SOUNDS, start=7401):
        if filt and filt not in name:
            continue
        wav = os.path.join(wav_dir, name + ".wav")
        write_wav(wav, fn())
        ogg = os.path.join(out_dir, name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", ogg, wav], check=True)
        print("  sounds/%s.ogg" % name)
        if name == "bgm":
            write_score(os.path.join(out_dir, "bgm.score.json"))
            print("  sounds/bgm.score.json")
