#!/usr/bin/env python3
"""Makes the game's sound content from tools/sounds.toml.

Synthesises every sound (mono, 16-bit, at the list's sample rate), encodes it as Ogg Vorbis with sox,
and writes the bank manifests and the GUID list:

    Resources/Assets/Sound/Build/GUIDs.txt
    Resources/Assets/Sound/Build/Desktop/<Bank>.bank        (JSON manifests read by the studio layer)
    Resources/Assets/Sound/Build/Desktop/Audio/<Name>.ogg

Everything is deterministic: noise comes from generators seeded by the event path, sox runs in its
repeatable mode, and GUIDs are name-based UUIDs of the paths. Running it again gives the same bytes.

Usage: python3 tools/make_sounds.py [--check]   (--check only reports whether the files are current)
"""

import argparse
import array
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import tomllib
import uuid
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.path.join(ROOT, "tools", "sounds.toml")
BUILD = os.path.join(ROOT, "Resources", "Assets", "Sound", "Build")
DESKTOP = os.path.join(BUILD, "Desktop")
SIZE_LIMIT = 2 * 1024 * 1024  # the whole sound tree stays well below this
VORBIS_QUALITY = "2"

NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


# --- Notes and waves -----------------------------------------------------------------------------


def note_frequency(name):
    """'A4' -> 440.0; sharps '#' and flats 'b' after the letter."""
    letter, rest = name[0].upper(), name[1:]
    steps = NOTE_STEPS[letter]
    while rest and rest[0] in "#b":
        steps += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((steps + 12 * (octave - 4)) / 12.0)


def wave_value(kind, phase, rng):
    """One sample of a waveform at `phase` (in cycles)."""
    p = phase - math.floor(phase)
    if kind == "sine":
        return math.sin(2.0 * math.pi * p)
    if kind == "triangle":
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "saw":
        return 2.0 * p - 1.0
    if kind == "noise":
        return rng.uniform(-1.0, 1.0)
    raise ValueError("unknown wave '%s'" % kind)


def envelope_value(voice, t, length):
    kind = voice.get("envelope", "pluck")
    attack = voice.get("attack", 0.005)
    if kind == "pluck":
        level = t / attack if attack > 0 and t < attack else math.exp(-(t - attack) / voice.get("decay", 0.1))
        # A short fade at the very end keeps the cut-off click-free.
        fade = min(1.0, (length - t) / 0.01) if length - t < 0.01 else 1.0
        return level * fade
    if kind == "flat":
        release = voice.get("release", 0.05)
        if attack > 0 and t < attack:
            return t / attack
        if release > 0 and t > length - release:
            return max(0.0, (length - t) / release)
        return 1.0
    raise ValueError("unknown envelope '%s'" % kind)


def render_voice(out, voice, rate, rng, loop):
    """Adds one voice into `out` (a list of floats); a looping sound wraps what runs past its end."""
    start = int(round(voice.get("at", 0.0) * rate))
    count = int(round(voice["length"] * rate))
    length = count / rate
    gain = voice.get("gain", 0.5)
    kind = voice["wave"]
    if "note" in voice:
        f0 = f1 = note_frequency(voice["note"])
    else:
        freq = voice.get("freq", 440.0)
        f0, f1 = (freq, freq) if not isinstance(freq, list) else (freq[0], freq[1])
    tremolo = voice.get("tremolo")
    cutoff = voice.get("lowpass")
    alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / rate) if cutoff else 1.0

    # Noise for a loop is filtered around the loop once before it is kept, so its end meets its start.
    samples = []
    phase = 0.0
    for i in range(count):
        t = i / rate
        f = f0 + (f1 - f0) * (t / length) if length > 0 else f0
        samples.append(wave_value(kind, phase, rng))
        phase += f / rate
    if cutoff:
        state = 0.0
        passes = 2 if loop else 1
        for p in range(passes):
            for i in range(count):
                state += alpha * (samples[i] - state)
                if p == passes - 1:
                    samples[i] = state
    if kind == "noise" and cutoff:
        # Filtering takes the level down; bring it back so `gain` means roughly the same for all waves.
        peak = max((abs(s) for s in samples), default=0.0)
        if peak > 0:
            samples = [s / peak for s in samples]
    total = len(out)
    for i in range(count):
        t = i / rate
        level = gain * envelope_value(voice, t, length)
        if tremolo:
            rate_hz, depth = tremolo
            level *= 1.0 - depth * 0.5 * (1.0 - math.cos(2.0 * math.pi * rate_hz * t))
        j = start + i
        if loop:
            j %= total
        elif j >= total:
            break
        out[j] += level * samples[i]


# --- Music ---------------------------------------------------------------------------------------


def music_voices(music, rate):
    """Turns a bar-and-chord description into voices; returns (voices, length in seconds)."""
    beat = 60.0 / music["tempo"]
    per_bar = music["beats_per_bar"]
    chords = [[note_frequency(n) for n in chord.split()] for chord in music["chords"]]
    bar = beat * per_bar
    voices = []

    pad = music.get("pad")
    arp = music.get("arpeggio")
    bass = music.get("bass")
    hats = music.get("hats")
    for b, chord in enumerate(chords):
        t0 = b * bar
        if pad:
            for f in chord:
                for detune in (0.998, 1.002):
                    voices.append({"wave": pad["wave"], "freq": f * detune, "at": t0, "length": bar,
                                   "gain": pad["gain"], "envelope": "flat", "attack": pad["attack"],
                                   "release": pad["release"], "lowpass": pad.get("lowpass")})
        if arp:
            steps = int(round(per_bar / arp["step"]))
            for s in range(steps):
                index = arp["pattern"][s % len(arp["pattern"])] % len(chord)
                f = chord[index] * 2.0 ** arp.get("octave", 0)
                voices.append({"wave": arp["wave"], "freq": f, "at": t0 + s * arp["step"] * beat,
                               "length": min(arp["decay"] * 4, bar), "gain": arp["gain"], "envelope": "pluck",
                               "decay": arp["decay"], "lowpass": arp.get("lowpass")})
        if bass:
            root = chord[0] * 2.0 ** bass.get("octave", 0)
            for at in bass["beats"]:
                voices.append({"wave": bass["wave"], "freq": root, "at": t0 + at * beat,
                               "length": bass["length"] * beat, "gain": bass["gain"], "envelope": "flat",
                               "attack": 0.01, "release": 0.08})
        if hats:
            t = hats.get("offset", 0.0)
            while t < per_bar - 1e-9:
                voices.append({"wave": "noise", "at": t0 + t * beat, "length": 0.05, "gain": hats["gain"],
                               "envelope": "pluck", "decay": 0.012})
                t += hats["step"]

    melody = music.get("melody")
    lead = music.get("lead")
    if melody and lead:
        t = 0.0
        for token in melody.replace("|", " ").split():
            name, beats = token.split(":")
            duration = float(beats) * beat
            if name != "r":
                voices.append({"wave": lead["wave"], "freq": note_frequency(name), "at": t,
                               "length": duration + lead["decay"], "gain": lead["gain"], "envelope": "pluck",
                               "attack": 0.02, "decay": lead["decay"]})
            t += duration
    for v in voices:
        if v.get("lowpass") is None:
            v.pop("lowpass", None)
    return voices, bar * len(chords)


# --- Rendering and encoding ----------------------------------------------------------------------


def render_event(event, rate):
    loop = event.get("loop", False)
    if "music" in event:
        voices, length = music_voices(event["music"], rate)
    else:
        voices, length = event["voices"], event["length"]
    total = int(round(length * rate))
    out = [0.0] * total
    # Each event has its own noise, seeded by its path, so one event's change leaves the others alone.
    rng = random.Random(zlib.crc32(event["path"].encode()))
    for voice in voices:
        render_voice(out, voice, rate, rng, loop)
    peak = max((abs(s) for s in out), default=0.0)
    if peak > 0.89:  # keep headroom: scale down, never clip
        out = [s * 0.89 / peak for s in out]
    return out


def write_wav(path, samples, rate):
    data = array.array("h", (max(-32767, min(32767, int(round(s * 32767.0)))) for s in samples))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def encode_ogg(wav_path, ogg_path):
    # -R: repeatable (no time-seeded randomness), -D: no dither; the stream is the same on every run.
    subprocess.run(["sox", "-R", "-D", wav_path, "-C", VORBIS_QUALITY, ogg_path], check=True)


def guid_for(path, namespace):
    return "{" + str(uuid.uuid5(namespace, path)) + "}"


def bank_manifest(bank, events):
    manifest = {"format": "ossivane-sound-bank", "version": 1}
    if bank.get("buses"):
        manifest["buses"] = bank["buses"]
    if bank.get("parameters"):
        manifest["parameters"] = [dict(p) for p in bank["parameters"]]
    listed = []
    for e in events:
        entry = {"path": e["path"], "file": "Audio/" + audio_name(e), "bus": e.get("bus", "bus:/"),
                 "loop": e.get("loop", False), "volume": e.get("volume", 1.0),
                 "pausesWithGame": e.get("pausesWithGame", False)}
        if e.get("gains"):
            entry["gains"] = e["gains"]
        listed.append(entry)
    if listed:
        manifest["events"] = listed
    return json.dumps(manifest, indent=2) + "\n"


def audio_name(event):
    return event["path"].rsplit("/", 1)[-1] + ".ogg"


def build(out_dir):
    with open(SOURCE, "rb") as f:
        source = tomllib.load(f)
    rate = source["sample_rate"]
    namespace = uuid.uuid5(uuid.NAMESPACE_URL, source["guid_namespace"])
    banks = source["bank"]
    events = sorted(source["event"], key=lambda e: e["path"])
    bank_names = {b["name"] for b in banks}
    for e in events:
        if e["bank"] not in bank_names:
            raise SystemExit("%s: event %s names the unknown bank %s" % (SOURCE, e["path"], e["bank"]))

    desktop = os.path.join(out_dir, "Desktop")
    audio = os.path.join(desktop, "Audio")
    os.makedirs(audio)
    with tempfile.TemporaryDirectory() as scratch:
        for e in events:
            wav_path = os.path.join(scratch, "sound.wav")
            write_wav(wav_path, render_event(e, rate), rate)
            encode_ogg(wav_path, os.path.join(audio, audio_name(e)))
    for b in banks:
        own = [e for e in events if e["bank"] == b["name"]]
        with open(os.path.join(desktop, b["name"] + ".bank"), "w", newline="\n") as f:
            f.write(bank_manifest(b, own))

    # Grouped as the reader expects: banks, then buses, then events, each by path.
    lines = [guid_for("bank:/" + b["name"], namespace) + " bank:/" + b["name"]
             for b in sorted(banks, key=lambda b: b["name"])]
    buses = sorted({bus for b in banks for bus in b.get("buses", [])})
    lines += [guid_for(bus, namespace) + " " + bus for bus in buses]
    lines += [guid_for(e["path"], namespace) + " " + e["path"] for e in events]
    with open(os.path.join(out_dir, "GUIDs.txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def tree_files(top):
    found = {}
    for folder, _, files in os.walk(top):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, top)] = f.read()
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report whether the files are current")
    args = parser.parse_args()
    if not shutil.which("sox"):
        raise SystemExit("make_sounds: sox is needed (tools/install-deps.sh installs it)")

    with tempfile.TemporaryDirectory() as scratch:
        fresh = os.path.join(scratch, "Build")
        build(fresh)
        new = tree_files(fresh)
        size = sum(len(b) for b in new.values())
        if size >= SIZE_LIMIT:
            raise SystemExit("make_sounds: the sound tree is %d bytes, over the %d limit" % (size, SIZE_LIMIT))
        if args.check:
            current = tree_files(BUILD) if os.path.isdir(BUILD) else {}
            if current != new:
                print("make_sounds: Resources/Assets/Sound/Build is out of date; run tools/make_sounds.py")
                return 1
            print("make_sounds: up to date (%d files, %d bytes)" % (len(new), size))
            return 0
        # Replace the whole tree at once, so no stale file of an earlier list stays behind.
        if os.path.isdir(BUILD):
            shutil.rmtree(BUILD)
        os.makedirs(os.path.dirname(BUILD), exist_ok=True)
        shutil.copytree(fresh, BUILD)
    print("make_sounds: wrote %d files, %d bytes, under %s" % (len(new), size, os.path.relpath(BUILD, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
