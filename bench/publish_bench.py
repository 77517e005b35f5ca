#!/usr/bin/env python3
"""Publishing a 10,000-track site, against a plain `cp` of the same files.

  publish_bench.py LUMORA [--tracks N] [--size BYTES] [--repetitions N]

Each repetition runs, side by side: `cp -r` of the media and cover folders
into a fresh folder (the floor any publisher pays), a first `lumora publish`
into a fresh site, and a second publish of the unchanged project into the
same site. Reports the medians and the ratios first/cp and again/first.
Targets: first publish at most 1.3 times the cp, re-publishing at most a
fifth of the first publish. Nothing is asserted: times depend on the machine.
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
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, **kwargs)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lumora")
    parser.add_argument("--tracks", type=int, default=10000)
    parser.add_argument("--size", type=int, default=32 * 1024)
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
        for i in range(args.tracks):
            name = f"track{i:05d}.mp3"
            with open(os.path.join(work, "music", "media", name), "wb") as f:
                f.write(os.urandom(args.size))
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
        total = args.tracks * args.size + albums * 20000
        print(f"publish bench: {args.tracks} tracks, {albums} covers, "
              f"{total / 1e6:.0f} MB, median of {args.repetitions}")
        print(f"  cp -r of the same files   {m_cp:7.3f} s")
        print(f"  first publish             {m_first:7.3f} s   "
              f"{m_first / m_cp:5.2f} x cp       (target at most 1.30)")
        print(f"  publish again, unchanged  {m_again:7.3f} s   "
              f"{m_again / m_first:5.2f} x first    (target at most 0.20)")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
