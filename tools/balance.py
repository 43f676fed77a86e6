#!/usr/bin/python3
"""The balance report: the autoplay bot over every level and the endless mode with several seeds,
one process per core, written to docs/balance.md with plots beside it (docs/balance_*.png).

Each run starts from a new player's save (every hero at level 1, the pistol) with diamonds for
revives, and the battle guides already followed.

Usage (Debian's python3, for its matplotlib): tools/balance.py [--zombie build/zombie] [--seeds 5] [--out docs] [LEVEL...]
"""
import argparse
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = list(range(30)) + [999]


def new_player(data, diamonds=100000):
    """A main save with every hero at level 1, the pistol in hand, and the guides followed."""
    os.makedirs(data)
    b = bytearray(1572)
    for h in range(6):
        struct.pack_into("<i", b, 1044 + h * 88, 1)
    struct.pack_into("<i", b, 4, diamonds)
    b[1044 + 20] = 1
    struct.pack_into("<B3xi", b, 1044 + 24, 1, 0)
    for k in range(1, 4):
        struct.pack_into("<B3xi", b, 1044 + 24 + 8 * k, 0, -1)
    with open(os.path.join(data, "zombieData.dat"), "wb") as f:
        f.write(bytes(b))
    with open(os.path.join(data, "zombieDataGuide.dat"), "wb") as f:
        f.write(struct.pack("<18i", *([0] * 6 + [1, 1, 1] + [0] * 9)))


def run(zombie, work, level, seed):
    data = os.path.join(work, f"l{level}s{seed}")
    new_player(data)
    out = subprocess.run([zombie, "--autoplay", str(level), "--seed", str(seed), "--data-dir", data],
                         capture_output=True, text=True, timeout=1800)
    shutil.rmtree(data, ignore_errors=True)
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    if out.returncode != 0 or len(lines) != 1:
        return {"level": level, "seed": seed, "error": out.stderr.strip()[-200:]}
    return json.loads(lines[0])


def table(results, levels, seeds):
    rows = ["| level | won | median time (s) | stars | kills | life left | gold | revives |",
            "|---:|---:|---:|---:|---:|---:|---:|---:|"]
    summary = {}
    for level in levels:
        runs = [r for r in results if r["level"] == level and "error" not in r]
        won = [r for r in runs if r["won"]]
        med = lambda k, rs=runs: statistics.median(r[k] for r in rs) if rs else 0  # noqa: E731
        summary[level] = {"won": len(won), "time": med("timeMs") / 1000}
        rows.append(f"| {level} | {len(won)}/{seeds} | {med('timeMs') / 1000:.0f} | {med('stars'):g} | "
                    f"{med('kills'):g} | {med('lifeLeft'):g} | {med('gold'):g} | {med('revives'):g} |")
    return rows, summary


def plot(summary, levels, seeds, out):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("balance: no matplotlib (python3-matplotlib), no plots", file=sys.stderr)
        return []
    story = [l for l in levels if l != 999]
    fig, ax = plt.subplots(figsize=(8, 4))
    ax.bar(story, [summary[l]["won"] / seeds for l in story], color="tab:green", label="win rate")
    ax.set_xlabel("level")
    ax.set_ylabel("win rate")
    ax2 = ax.twinx()
    ax2.plot(story, [summary[l]["time"] for l in story], color="tab:red", marker="o", label="median time (s)")
    ax2.set_ylabel("median time (s)")
    fig.tight_layout()
    name = "balance_win_time.png"
    fig.savefig(os.path.join(out, name), dpi=80, metadata={"Software": None})
    return [name]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--zombie", default=os.path.join(ROOT, "build", "zombie"))
    p.add_argument("--seeds", type=int, default=5)
    p.add_argument("--out", default=os.path.join(ROOT, "docs"))
    p.add_argument("levels", nargs="*", type=int)
    a = p.parse_args()
    levels = a.levels or LEVELS
    jobs = [(l, s) for l in levels for s in range(1, a.seeds + 1)]
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        results = list(pool.map(lambda j: run(a.zombie, work, *j), jobs))
    rows, summary = table(results, levels, a.seeds)
    lost = [l for l in levels if l != 999 and summary[l]["won"] * 5 < a.seeds * 4]
    plots = plot(summary, levels, a.seeds, a.out)
    errors = [r for r in results if "error" in r]
    doc = ["# Balance", "",
           f"Made by `tools/balance.py`: the autoplay bot over each level with seeds 1-{a.seeds}, from a new "
           "player's save (every hero at level 1, the pistol; diamonds for revives). Level 999 is the endless "
           "mode: it ends with the hero's death, so its time is the survival time.", "",
           *rows, "",
           "Levels the bot wins in fewer than 4 of 5 seeds: " + (", ".join(map(str, lost)) or "none") + ".",
           f"The first such level: {lost[0] if lost else 'none'}.", ""]
    doc += [f"![{p}]({p})" for p in plots]
    if errors:
        doc += ["", "Runs that did not end: " + ", ".join(f"{r['level']}/{r['seed']}" for r in errors)]
    with open(os.path.join(a.out, "balance.md"), "w") as f:
        f.write("\n".join(doc) + "\n")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
