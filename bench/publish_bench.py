#!/usr/bin/env python3
"""Publishing a 10,000-track site, against a plain `cp` of the same files.

  publish_bench.py LUMORA [--tracks N] [--size BYTES] [--web-versions N]
                          [--repetitions N]

Each repetition runs, side by side: `cp -r` of the media and cover folders
into a fresh folder (the floor any publisher pays), a first `lumora publish`
into a fresh site, and a second publish of the unchanged project into the
same site. Reports the medians and the ratios first/cp and again/first.
Targets: first publish at most 1.3 times the cp, re-publishing at most a
fifth of the first publish.

Then the site with web versions: of the tracks, --web-versions (1,000 by
default) are short FLAC files that sox made, the rest stay as they are;
after a first publish has made their web versions, a publish of the
unchanged project against `rsync -a` of the unchanged sources into their
synced copy (what re-uploading a site costs at least). Target: at most 0.8
times the rsync. Nothing is asserted: times depend on the machine.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CRAFT = os.path.join(HERE, "..", "host", "e2e_project.py")


def timed(command, **kwargs):
    # Each run starts with nothing left to write back from the one before.
    os.sync()
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed: {result.stderr[-2000:]}")
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lumora")
    parser.add_argument("--tracks", type=int, default=10000)
    parser.add_argument("--size", type=int, default=32 * 1024)
    parser.add_argument("--web-versions", type=int, default=1000)
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()
    args.lumora = os.path.abspath(args.lumora)
    work = tempfile.mkdtemp(prefix="lumora-publish-bench-")
    try:
        os.makedirs(os.path.join(work, "music", "media"))
        os.makedirs(os.path.join(work, "music", "covers"))
        lines = []
        albums = max(1, args.tracks // 10)
        for a in range(albums):
            with open(os.path.join(work, "music", "covers", f"album{a:05d}.jpg"), "wb") as f:
                f.write(os.urandom(20000))
        # One real MP3 of about --size bytes, each track a copy with bytes of
        # its own at the end: random bytes alone are now and then taken by
        # FFmpeg for some other format, which the publish reports as damaged.
        base = os.path.join(work, "base.mp3")
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                        f"sine=d={args.size / 16000:.3f}", "-c:a", "libmp3lame", "-b:a", "128k",
                        base], check=True)
        with open(base, "rb") as f:
            mp3 = f.read()
        for i in range(args.tracks):
            name = f"track{i:05d}.mp3"
            with open(os.path.join(work, "music", "media", name), "wb") as f:
                f.write(mp3 + os.urandom(16))
            lines.append(f"music/media/{name}|Track {i}|Artist {i % 97}|"
                         f"music/covers/album{i % albums:05d}.jpg|Rock")
        project = os.path.join(work, "site.lmp")
        subprocess.run([args.lumora, "new", project], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(work, "tracks.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run([sys.executable, CRAFT, project, "tracks-from",
                        os.path.join(work, "tracks.txt")], check=True)

        cp, first, again = [], [], []
        for _ in range(args.repetitions):
            for name in ("copy", "site"):
                shutil.rmtree(os.path.join(work, name), ignore_errors=True)
            os.makedirs(os.path.join(work, "copy"))
            cp.append(timed(["sh", "-c", "cp -r music/media copy/media && "
                             "cp -r music/covers copy/images"], cwd=work))
            publish = [args.lumora, "publish", project, os.path.join(work, "site"), "--quiet"]
            first.append(timed(publish, cwd=work))
            again.append(timed(publish, cwd=work))
        m_cp, m_first, m_again = (statistics.median(x) for x in (cp, first, again))
        total = args.tracks * len(mp3) + albums * 20000
        print(f"publish bench: {args.tracks} tracks, {albums} covers, "
              f"{total / 1e6:.0f} MB, median of {args.repetitions}")
        print(f"  cp -r of the same files   {m_cp:7.3f} s")
        print(f"  first publish             {m_first:7.3f} s   "
              f"{m_first / m_cp:5.2f} x cp       (target at most 1.30)")
        print(f"  publish again, unchanged  {m_again:7.3f} s   "
              f"{m_again / m_first:5.2f} x first    (target at most 0.20)")
        if args.web_versions:
            web_case(args, work, lines, project)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def web_case(args, work, lines, project):
    # The first tracks become FLAC files, each its own tone, so that each
    # has a web version of its own.
    count = min(args.web_versions, args.tracks)
    for i in range(count):
        os.remove(os.path.join(work, "music", "media", f"track{i:05d}.mp3"))
    def make(i):
        subprocess.run(["sox", "-q", "-n", "-r", "44100", "-c", "1", "-b", "16",
                        os.path.join(work, "music", "media", f"track{i:05d}.flac"), "synth",
                        "1", "sine", str(100 + i)], check=True)
    from concurrent.futures import ThreadPoolExecutor
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        list(pool.map(make, range(count)))
    web_lines = [line.replace(".mp3|", ".flac|", 1) if n < count else line
                 for n, line in enumerate(lines)]
    with open(os.path.join(work, "tracks.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(web_lines) + "\n")
    subprocess.run([sys.executable, CRAFT, project, "tracks-from",
                    os.path.join(work, "tracks.txt")], check=True)
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(work, "xdg"))
    site = os.path.join(work, "web-site")
    publish = [args.lumora, "publish", project, site, "--quiet"]
    subprocess.run(publish, check=True, cwd=work, env=env, stdout=subprocess.DEVNULL)
    rsync = ["rsync", "-a", "music/", "synced/"]
    subprocess.run(rsync, check=True, cwd=work)
    again, floor = [], []
    for _ in range(args.repetitions):
        floor.append(timed(rsync, cwd=work))
        again.append(timed(publish, cwd=work, env=env))
    m_again, m_floor = statistics.median(again), statistics.median(floor)
    print(f"with {count} web versions, median of {args.repetitions}")
    print(f"  rsync -a, unchanged       {m_floor:7.3f} s")
    print(f"  publish again, unchanged  {m_again:7.3f} s   "
          f"{m_again / m_floor:5.2f} x rsync    (target at most 0.80)")


if __name__ == "__main__":
    main()
