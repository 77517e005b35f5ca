#!/usr/bin/env python3
"""Web versions of a lossless library, side by side with their floors.

  media_bench.py LUMORA [--tracks N] [--seconds S] [--repetitions N]
                        [--browser-tracks N] [--no-browser]

The library is N FLAC tracks of S seconds made with sox from pink noise,
two tones and a tremolo, at about 6.5 MB a minute as real lossless music
(a pure tone would shrink twentyfold). Each repetition runs:

  - a first `lumora publish --media-quality original` into a fresh site
    (a copy of the sources, the floor of any publish);
  - a first publish at `standard` with an empty cache, which transcodes
    every track, against the `ffmpeg` command-line tool run over the same
    files with the same codec, bitrate and fast start, `xargs -P` over as
    many processes as lumora has cores;
  - the same publish again, the project unchanged, into the same site.

Then the bytes a visitor fetches per minute of listening (the web versions'
bytes over their length, against the sources'), and, in Chromium with its
network emulated at 1.6 Mbps and 150 ms round trip, a click on another
track until it plays on the published player against a bare <audio>
playing the same web files, with the untranscoded FLAC page beside them
(script/bench/media.mjs). Reports medians and ratios; nothing is asserted,
times depend on the machine.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
BROWSER_BENCH = os.path.join(HERE, "..", "script", "bench", "media.mjs")
# What `--media-quality standard` encodes: the same for the ffmpeg floor.
STANDARD_BIT_RATE = "160k"


def cores():
    return len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()


def make_track(path, seconds, index):
    # Each channel its own pink noise (identical channels would halve the
    # FLAC), two tones of the track's own and a swell, at a real album's
    # lossless rate.
    low = 110 + 7 * (index % 40)
    subprocess.run(["sox", "-q", "-n", "-r", "44100", "-c", "2", "-b", "16", path,
                    "synth", str(seconds), "pinknoise", "pinknoise",
                    "synth", str(seconds), "sine", "mix", str(low), "sine", "mix",
                    str(low * 3 // 2), "tremolo", str(2 + index % 3), "40", "vol", "0.12"],
                   check=True)


def make_library(folder, count, seconds):
    os.makedirs(folder)
    names = [os.path.join(folder, f"track-{i + 1:04d}.flac") for i in range(count)]
    with ThreadPoolExecutor(cores()) as pool:
        list(pool.map(lambda a: make_track(a[1], seconds, a[0]), enumerate(names)))
    return names


def lumora(binary, *args, **kwargs):
    return subprocess.run([binary, *args], check=True, capture_output=True, text=True, **kwargs)


def timed(command, **kwargs):
    # Each run starts with nothing left to write back from the one before.
    os.sync()
    start = time.perf_counter()
    done = subprocess.run(command, check=True, capture_output=True, text=True, **kwargs)
    return time.perf_counter() - start, done.stdout


def fresh(*folders):
    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)


def ffmpeg_floor(sources, out, processes):
    # One ffmpeg per file, as many at once as lumora has cores.
    os.makedirs(out)
    script = ('exec ffmpeg -nostdin -v error -y -i "$1" -vn -c:a aac -b:a ' + STANDARD_BIT_RATE +
              ' -movflags +faststart "$0/$(basename "$1" .flac).m4a"')
    listing = "".join(s + "\0" for s in sources)
    return timed(["xargs", "-0", "-P", str(processes), "-n", "1", "sh", "-c", script, out],
                 input=listing)[0]


def summary_counts(stdout):
    # "web versions: N made, M from the cache"
    for line in stdout.splitlines():
        if line.startswith("web versions:"):
            words = line.replace(",", "").split()
            return int(words[2]), int(words[4])
    return 0, 0


def media_bytes(folder, extension):
    media = os.path.join(folder, "media")
    return sum(os.path.getsize(os.path.join(media, f)) for f in os.listdir(media)
               if f.endswith(extension))


def browser_sites(args, work, sources):
    """Two small sites of the first tracks: web versions and FLAC."""
    project = os.path.join(work, "browser.lumora")
    lumora(args.lumora, "new", project)
    lumora(args.lumora, "track", project, "remove", "--all")
    for i, source in enumerate(sources[:args.browser_tracks]):
        lumora(args.lumora, "track", project, "add", "--media", source, "--title",
               f"Track {i + 1}", "--artist", "Bench Ensemble")
    web = os.path.join(work, "browser-web")
    flac = os.path.join(work, "browser-flac")
    lumora(args.lumora, "publish", project, web, "--quiet", "--cache", os.path.join(work, "cache"))
    lumora(args.lumora, "publish", project, flac, "--quiet", "--media-quality", "original")
    return web, flac


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lumora")
    parser.add_argument("--tracks", type=int, default=200)
    parser.add_argument("--seconds", type=int, default=180)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--browser-tracks", type=int, default=6)
    parser.add_argument("--no-browser", action="store_true")
    args = parser.parse_args()
    if args.tracks < 1 or args.seconds < 1 or args.repetitions < 1 or args.browser_tracks < 2:
        parser.error("--tracks, --seconds and --repetitions must be at least 1, "
                     "--browser-tracks at least 2")
    args.lumora = os.path.abspath(args.lumora)
    processes = cores()
    work = tempfile.mkdtemp(prefix="lumora-media-bench-")
    try:
        made_at = time.perf_counter()
        sources = make_library(os.path.join(work, "library"), args.tracks, args.seconds)
        made_in = time.perf_counter() - made_at
        project = os.path.join(work, "library.lumora")
        lumora(args.lumora, "new", project)
        lumora(args.lumora, "track", project, "remove", "--all")
        lumora(args.lumora, "track", project, "import", os.path.join(work, "library"))

        cache = os.path.join(work, "cache")
        site = os.path.join(work, "site")
        copy = os.path.join(work, "copy")
        floor = os.path.join(work, "ffmpeg")
        original, first, again, tool = [], [], [], []
        for _ in range(args.repetitions):
            fresh(copy, site, cache, floor)
            t, _ = timed([args.lumora, "publish", project, copy, "--media-quality", "original"])
            original.append(t)
            t, out = timed([args.lumora, "publish", project, site, "--cache", cache])
            if summary_counts(out) != (args.tracks, 0):
                sys.exit(f"media bench: the first publish did not transcode every track: {out}")
            first.append(t)
            t, out = timed([args.lumora, "publish", project, site, "--cache", cache])
            if summary_counts(out) != (0, args.tracks):
                sys.exit(f"media bench: publishing again transcoded: {out}")
            again.append(t)
            tool.append(ffmpeg_floor(sources, floor, processes))

        minutes = args.tracks * args.seconds / 60
        web_per_minute = media_bytes(site, ".m4a") / minutes
        flac_per_minute = sum(os.path.getsize(s) for s in sources) / minutes
        ffmpeg_per_minute = sum(os.path.getsize(os.path.join(floor, f))
                                for f in os.listdir(floor)) / minutes

        browser = None
        # A click on another track needs two of them.
        if not args.no_browser and min(args.tracks, args.browser_tracks) >= 2:
            web, flac = browser_sites(args, work, sources)
            done = subprocess.run(["node", BROWSER_BENCH, web, flac, "--json"], check=True,
                                  stdout=subprocess.PIPE, text=True)
            browser = json.loads(done.stdout.strip().splitlines()[-1])

        m = {k: statistics.median(v) for k, v in
             (("original", original), ("first", first), ("again", again), ("tool", tool))}
        print(f"media bench: {args.tracks} FLAC tracks of {args.seconds} s "
              f"({args.tracks * args.seconds / 3600:.1f} h, made in {made_in:.0f} s), "
              f"{processes} cores, median of {args.repetitions}")
        print(f"  bytes per minute of listening: standard {web_per_minute / 1e6:5.2f} MB   "
              f"(target at most 1.30), FLAC source {flac_per_minute / 1e6:5.2f} MB, "
              f"ffmpeg at {STANDARD_BIT_RATE} {ffmpeg_per_minute / 1e6:5.2f} MB")
        print(f"  ffmpeg -c:a aac -b:a {STANDARD_BIT_RATE}, xargs -P {processes}  "
              f"{m['tool']:8.2f} s")
        print(f"  first publish, standard, empty cache   {m['first']:8.2f} s   "
              f"{m['first'] / m['tool']:5.2f} x ffmpeg   (target at most 1.00)")
        print(f"  first publish, --media-quality original {m['original']:7.2f} s")
        print(f"  publish again, unchanged, standard     {m['again']:8.2f} s   "
              f"{m['again'] / m['original']:5.2f} x first original   (target at most 0.20); "
              f"{m['again'] / m['first']:5.3f} x first standard")
        if browser:
            r = browser
            print(f"  click on another track until it plays, 1.6 Mbps and 150 ms round trip "
                  f"(median of {r['clicks']} clicks on each of {r['loads']} loads, "
                  f"{args.browser_tracks} tracks)")
            print(f"    player, web versions  {r['web']:7.0f} ms   "
                  f"{r['web'] / r['bare']:5.2f} x bare   (target at most 1.50)")
            print(f"    bare <audio>, same    {r['bare']:7.0f} ms")
            print(f"    player, FLAC as is    {r['flac']:7.0f} ms   "
                  f"{r['flac'] / r['bare']:5.2f} x bare")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
