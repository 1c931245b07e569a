#!/usr/bin/env python3
"""Damages copies of the files the game reads and sorts how each run ends.

Each variant is a scratch copy of the run-time tree (links to the real files, except the one damaged
file) with a working folder beside it; the game (best the sanitizer build) runs there under its own
Xvfb, through /work/shared/tools/xshot or any tool with its interface, for a few seconds: the logo
scene, the menu, the editor shown and hidden, then Shift+Esc. A scene file, the credits text and the
fonts are tried with their scene as the first one, so that the damage is read.

Each run ends in one of:
  ran            quit on Shift+Esc as asked
  named-fatal    "Ossivane: fatal error: ..." naming the damaged file
  unnamed-fatal  a fatal error that does not name it
  crash          a sanitizer report, a signal or another exit status
  hang           still running after Shift+Esc
  leak           a leak report (otherwise ran or fatal)

  tools/fuzz_files.py --game build-asan/ossivane --variants 300 --jobs 5 --out /tmp/fuzz

The damaged files stay in the scratch folder of their run (removed unless --keep); nothing in the
repository is changed.
"""

import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
XSHOT = Path("/work/shared/tools/xshot")

# Scenes whose file is read only once they are entered.
SCENES = ["Logos_Scene", "MainMenu", "Section1_Test", "Credits", "WinMenu"]


def game_files():
    """(path relative to the tree, the scene to start in) for every file class the game reads."""
    files = []
    data = Path("Resources/Data")
    for name in ["Archetypes.json", "Animations.json"]:
        files.append((data / name, None))
    files.append((data / "credits.txt", "Credits"))
    files.append((data / "SceneData/SceneList.json", None))
    files.append((data / "SceneData/Textures.json", None))
    for scene in SCENES:
        files.append((data / "SceneData" / (scene + ".json"), scene))
    sound = Path("Resources/Assets/Sound/Build")
    files.append((sound / "GUIDs.txt", None))
    for bank in sorted((ROOT / sound / "Desktop").glob("*.bank")):
        files.append((bank.relative_to(ROOT), None))
    for shader in sorted((ROOT / "lib/shaders").iterdir()):
        files.append((shader.relative_to(ROOT), None))
    textures = sorted((ROOT / "Resources/Assets/Textures").glob("*.png"))
    for texture in random.Random(1).sample(textures, min(8, len(textures))):
        files.append((texture.relative_to(ROOT), None))
    files.append((Path("Resources/Assets/Textures/Cursor_StandIn_001.png"), None))
    for font in ["Velmora-Regular.ttf", "ABeeZee-Regular.ttf"]:
        files.append((Path("Resources/Assets/Fonts") / font, "Credits"))
    oggs = sorted((ROOT / "Resources/Assets/Sound").rglob("*.ogg"))
    for ogg in random.Random(2).sample(oggs, min(5, len(oggs))):
        files.append((ogg.relative_to(ROOT), None))
    files.append((Path("Settings.json"), None))  # in the per-user folder
    return files


GOOD_SETTINGS = b'{\n    "Fullscreen": false,\n    "MasterVolume": 1.0,\n    "SFXVolume": 1.0,\n    "MusicVolume": 1.0\n}'


def damage(data, rng, kind):
    """The damaged bytes, or None for a folder in the file's place."""
    if kind == "truncate":
        return data[: rng.randrange(0, max(1, len(data)))]
    if kind == "flip":
        out = bytearray(data)
        for _ in range(rng.randint(1, 24)):
            if out:
                out[rng.randrange(len(out))] ^= 1 << rng.randrange(8)
        return bytes(out)
    if kind == "bytes":
        out = bytearray(data)
        start = rng.randrange(max(1, len(out)))
        for i in range(start, min(len(out), start + rng.randint(1, 4096))):
            out[i] = rng.randrange(256)
        return bytes(out)
    if kind == "folder":
        return None
    if kind == "huge":
        # One very long line: 100 MB for the credits, a few MB elsewhere.
        at = rng.randrange(max(1, len(data)))
        return data[:at] + b"x" * rng.choice([5_000_000, 100_000_000]) + data[at:]
    if kind == "empty":
        return b""
    raise ValueError(kind)


def make_tree(work, target, start, kind, seed):
    """A scratch run-time tree with the one damaged file; returns the run folder, the config folder and
    the damaged file's name."""
    rng = random.Random(seed)
    tree = work / "tree"
    for top in ["Resources", "lib"]:
        shutil.copytree(ROOT / top, tree / top, symlinks=False, copy_function=os.symlink)
    (tree / "run").mkdir()
    config = work / "config"
    (config / "Wendlow").mkdir(parents=True)
    settings = config / "Wendlow" / "Settings.json"
    settings.write_bytes(GOOD_SETTINGS)

    if start is not None and start != "Logos_Scene":
        # The scene becomes the first one: its member renamed so that the logo scene's name reads it.
        scenes = tree / "Resources/Data/SceneData"
        text = (ROOT / "Resources/Data/SceneData" / (start + ".json")).read_text()
        document = json.loads(text)
        logos = scenes / "Logos_Scene.json"
        logos.unlink()
        logos.write_text(json.dumps({"Logos_Scene": document[start]}, indent=4))

    path = settings if target == Path("Settings.json") else tree / target
    if start is not None and start != "Logos_Scene" and target.name == start + ".json":
        path = tree / "Resources/Data/SceneData/Logos_Scene.json"
    good = path.read_bytes()
    path.unlink()
    bad = damage(good, rng, kind)
    if bad is None:
        path.mkdir()
        (path / "inside").write_bytes(good[:64])
    else:
        path.write_bytes(bad)
    return tree / "run", config, path.name


def classify(status, stderr, target):
    if "ERROR: AddressSanitizer" in stderr or "runtime error:" in stderr:
        return "crash"
    if status == "still running":
        return "hang"
    leak = "ERROR: LeakSanitizer" in stderr
    if status == 0:
        return "leak" if leak else "ran"
    fatal = re.search(r"Ossivane: fatal error: ", stderr)
    if status == 1 and fatal:
        # The error names the file, by its name or, for a scene, by the scene's name.
        message = stderr[fatal.start():]
        name = target.name
        if name in message or (name.endswith(".json") and '"' + name[:-5] + '"' in message):
            return "leak" if leak else "named-fatal"
        return "unnamed-fatal"
    return "crash"


def run_variant(args, index, target, start, kind):
    work = Path(args.out) / f"v{index:04d}"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    run, config, damaged = make_tree(work, target, start, kind, args.seed * 100003 + index)
    game = Path(args.game).resolve()
    # As the end-to-end tests run the sanitized game: the driver's libraries kept loaded so that the
    # leak suppressions can name them, and no driver render threads, whose exit races the leak check.
    env = dict(os.environ, XDG_CONFIG_HOME=str(config), ALSOFT_DRIVERS="null", LP_NUM_THREADS="0",
               ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:verify_asan_link_order=0",
               LSAN_OPTIONS=f"suppressions={ROOT / 'tests/lsan.supp'}")
    keep_loaded = game.parent / "tests/libossivane_keep_loaded.so"
    if keep_loaded.exists():
        env["LD_PRELOAD"] = str(keep_loaded)
    script = f"{args.seconds} ctrl+u 1 ctrl+u 1 Escape 1 shift+Escape 5"
    result = subprocess.run([str(XSHOT), "-C", str(run), str(work / "x"), script, "--", str(game)],
                            env=env, capture_output=True, text=True, timeout=args.seconds + 180)
    report = result.stdout
    status = "still running" if "still running" in report else None
    found = re.search(r"exit status (\d+)", report)
    if found:
        status = int(found.group(1))
    stderr_path = work / "x.stderr"
    stderr = stderr_path.read_text(errors="replace") if stderr_path.exists() else ""
    verdict = classify(status, stderr, Path(damaged))
    first = next((line for line in stderr.splitlines() if "Ossivane" in line or "ERROR" in line), "")
    if not args.keep and verdict in ("ran", "named-fatal"):
        shutil.rmtree(work, ignore_errors=True)
    else:
        shutil.rmtree(work / "tree", ignore_errors=True)  # the damaged copy is not kept
    return index, str(target), start, kind, status, verdict, first[:300]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=str(ROOT / "build-asan/ossivane"))
    parser.add_argument("--variants", type=int, default=300)
    parser.add_argument("--jobs", type=int, default=5)
    parser.add_argument("--seconds", type=int, default=6)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--out", default="/tmp/fuzz_files")
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--only", default="", help="only the files whose path holds this text")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    files = [f for f in game_files() if args.only in str(f[0])]
    kinds = ["truncate", "flip", "bytes", "folder", "empty", "huge"]
    plan = []
    for index in range(args.variants):
        target, start = files[index % len(files)]
        kind = kinds[(index // len(files)) % len(kinds)] if index < len(files) * len(kinds) else rng.choice(kinds)
        if kind == "huge" and target.suffix not in (".txt", ".json", ".vert", ".frag"):
            kind = "bytes"
        plan.append((index, target, start, kind))

    counts = {}
    with open(Path(args.out).with_suffix(".log"), "w") as log, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_variant, args, *item) for item in plan]
        for future in concurrent.futures.as_completed(futures):
            index, target, start, kind, status, verdict, first = future.result()
            counts[verdict] = counts.get(verdict, 0) + 1
            line = f"{index:4d} {verdict:14s} {kind:9s} {target} (start {start}) status {status}: {first}"
            print(line, flush=True)
            log.write(line + "\n")
    print("\n" + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
    return 0 if not any(k in counts for k in ("crash", "hang", "unnamed-fatal")) else 1


if __name__ == "__main__":
    sys.exit(main())
