#!/usr/bin/python3
"""The balance report: the autoplay bot over every level and the endless mode with several seeds,
one process per core, each run starting from the level's planned loadout
(tools/content/loadouts/, written by tools/content/loadouts.py). Writes docs/balance.md, the
machine-readable docs/balance.json (read by the test cli.autoplay_every_level) and plots beside
them (docs/balance_*.png).

Usage (Debian's python3, for its matplotlib):
  tools/balance.py [--zombie build/zombie] [--seeds 5] [--jobs N] [--out docs] [LEVEL...]
With LEVELs, only those are played and merged into the committed docs/balance.json.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
import economy as E  # noqa: E402
import heroes as H  # noqa: E402
import levels as LV  # noqa: E402
import loadouts as LO  # noqa: E402
import report as R  # noqa: E402

LEVELS = list(range(30)) + [999]
ENDLESS = 999
WON_SEEDS = 4  # of 5: a level counts as won by the bot
CLOCK = "1790000000000"  # a fixed start: the seed-1 runs are the test's and the replays'
FIELDS = ("won", "timeMs", "stars", "kills", "lifeLeft", "gold", "revives")


def loadout_dir(level):
    return os.path.join(LO.OUT, "endless" if level == ENDLESS else "level_%02d" % level)


def run(zombie, work, level, seed, extra=()):
    """One bot run from a copy of the level's loadout: its JSON line, or an error."""
    data = os.path.join(work, f"l{level}s{seed}")
    shutil.rmtree(data, ignore_errors=True)
    try:
        out = subprocess.run([zombie, "--autoplay", str(level), "--headless", "--seed", str(seed), "--data-dir", data,
                              "--loadout", loadout_dir(level), "--clock", CLOCK, *extra], capture_output=True, text=True, timeout=1800)
    except subprocess.TimeoutExpired:
        return {"level": level, "seed": seed, "error": "timed out"}
    finally:
        shutil.rmtree(data, ignore_errors=True)
    lines = [line for line in out.stdout.splitlines() if line.startswith("{")]
    if out.returncode != 0 or len(lines) != 1:
        tail = (out.stderr.strip().splitlines() or [""])[-1]
        return {"level": level, "seed": seed, "error": f"exit {out.returncode}: {tail[-200:]}"}
    return json.loads(lines[0])


def enemy_life(level, seconds):
    """Total life of the enemies the level's rules bring in `seconds` (the generator's rules played
    with a player who kills everything 4 s after it comes, as tools/content/report.py does)."""
    gen = R.played(level, max(1.0, seconds))
    return sum(r["enemyLifeMax"] for r in gen.spawned_records), len(gen.spawned_records)


def summarize(level, runs, seeds):
    ok = [r for r in runs if "error" not in r]
    med = {k: (statistics.median(float(r[k]) for r in ok) if ok else 0.0) for k in FIELDS if k != "won"}
    time_s = med["timeMs"] / 1000
    life, count = enemy_life(level, time_s)
    life2, _ = enemy_life(level, 120)
    return {"level": level, "page": LV.page_of(level), "seeds": seeds, "won": sum(1 for r in ok if r["won"]),
            "medianTimeS": round(time_s, 1), "stars": med["stars"], "kills": med["kills"],
            "lifeLeft": med["lifeLeft"], "gold": med["gold"], "revives": med["revives"],
            "enemyLife": life, "enemies": count, "enemyLife120s": life2,
            "errors": [f"{r['seed']}: {r['error']}" for r in runs if "error" in r],
            "runs": [{k: r.get(k) for k in ("seed",) + FIELDS} for r in ok]}


def page_figures(summary):
    pages = {}
    for s in summary.values():
        if s["level"] != ENDLESS:
            pages.setdefault(s["page"], []).append(s)
    return {p: {"medianTimeS": statistics.median(x["medianTimeS"] for x in v),
                "enemyLife": statistics.median(x["enemyLife"] for x in v),
                "levels": f"{min(x['level'] for x in v)}-{max(x['level'] for x in v)}"}
            for p, v in sorted(pages.items())}


def plot(summary, out):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("balance: no matplotlib (python3-matplotlib), no plots", file=sys.stderr)
        return []
    story = [lv for lv in sorted(summary) if lv != ENDLESS]
    names = []
    shade = {1: "#f2f2f2", 2: "#e0e0e0", 3: "#f2f2f2", 4: "#e0e0e0"}

    def pages(ax):
        for p, (a, b) in enumerate(LV.PAGES):
            ax.axvspan(a - 0.5, b - 0.5, color=shade[p + 1], zorder=0)
            ax.text((a + b - 1) / 2, 1.0, f"page {p + 1}", transform=ax.get_xaxis_transform(), ha="center",
                    va="bottom", fontsize=8)

    def save(fig, name):
        fig.tight_layout()
        fig.savefig(os.path.join(out, name), dpi=80, metadata={"Software": None})
        plt.close(fig)
        names.append(name)

    fig, ax = plt.subplots(figsize=(9, 4))
    pages(ax)
    ax.bar(story, [summary[lv]["won"] / summary[lv]["seeds"] for lv in story], color="tab:green", alpha=0.35,
           label="win rate")
    ax.axhline(WON_SEEDS / 5, color="tab:green", linestyle=":", linewidth=1)
    ax.set_xlabel("level (from 0)")
    ax.set_ylabel("win rate (bars)")
    ax.set_ylim(0, 1.05)
    ax2 = ax.twinx()
    ax2.plot(story, [summary[lv]["medianTimeS"] for lv in story], color="tab:red", marker="o")
    pg = page_figures(summary)
    for p, (a, b) in enumerate(LV.PAGES):
        if p + 1 in pg:
            ax2.hlines(pg[p + 1]["medianTimeS"], a - 0.5, b - 0.5, color="darkred", linestyle="--", linewidth=2)
    ax2.set_ylabel("median time, s (line; dashed: the page's median)")
    ax2.set_ylim(bottom=0)
    ax.set_title("The bot from each level's planned loadout", pad=14)
    save(fig, "balance_win_time.png")

    fig, ax = plt.subplots(figsize=(9, 4))
    pages(ax)
    ax.bar(story, [summary[lv]["enemyLife"] for lv in story], color="tab:purple",
           label="over the bot's median time")
    ax.plot(story, [summary[lv]["enemyLife120s"] for lv in story], color="black", marker=".", linestyle="--",
            label="over the first 2 minutes")
    ax.set_xlabel("level (from 0)")
    for p, (a, b) in enumerate(LV.PAGES):
        if p + 1 in pg:
            ax.hlines(pg[p + 1]["enemyLife"], a - 0.5, b - 0.5, color="indigo", linewidth=2,
                      label="the page's median" if p == 0 else None)
    ax.set_ylabel("enemy life")
    ax.set_title("Enemy life the level's rules bring (generator's rules)", pad=14)
    ax.legend(fontsize=8, loc="upper left")
    save(fig, "balance_enemy_life.png")

    fig, ax = plt.subplots(figsize=(9, 4))
    pages(ax)
    earned, total = [], E.START_GOLD
    for lv in story:
        total += LV.reward_gold(lv) + summary[lv]["gold"]
        earned.append(total)
    ax.plot(story, earned, color="goldenrod", marker="o", label="gold earned by the end of the level (bot's wins)")
    # What the plan has spent by the start of each level: the planned income less the purse left.
    plan = {level: p for _, level, p in LO.plan()}
    upg = [E.START_GOLD + sum(R.first_win_gold(i) for i in range(lv)) - plan[lv].gold for lv in story]
    ax.plot(story, upg, color="tab:blue", marker=".", label="planned spending (loadout: all buys and upgrades)")
    # On a log scale the single prices stay apart from each other under the growing totals.
    ax.set_yscale("log")
    prices = (("katana", E.WEAPONS[2]["gold"]), ("grenades", E.WEAPONS[3]["gold"]),
              ("a weapon's steps 0-28", int(R.upgrade_cost(0))), ("rambo", H.HERO_ATTR[2]["price"]),
              ("altuve", H.HERO_ATTR[3]["price"]), ("lion's skill to level 3", sum(E.SKILL_PRICE[:3])))
    label_y = 0
    for name, price in sorted(prices, key=lambda x: x[1]):
        ax.hlines(price, story[0] - 0.6, story[-1] + 0.4, color="gray", linestyle=":", linewidth=1)
        label_y = max(price, label_y * 1.25)
        ax.annotate(f"{name} {price}", (story[-1] + 0.4, price), (story[-1] + 1.2, label_y), fontsize=7,
                    va="center", color="dimgray", arrowprops=dict(arrowstyle="-", color="lightgray", linewidth=0.8))
    ax.set_xlim(story[0] - 0.6, story[-1] + 7)
    ax.set_xlabel("level (from 0)")
    ax.set_ylabel("gold (log scale)")
    ax.set_title("Gold earned against the shop's prices", pad=14)
    ax.legend(fontsize=8, loc="lower right", bbox_to_anchor=(0.8, 0.02))
    save(fig, "balance_gold.png")
    return names


def write_doc(summary, seeds, plots, out):
    story = [lv for lv in sorted(summary) if lv != ENDLESS]
    lost = [lv for lv in story if summary[lv]["won"] * 5 < summary[lv]["seeds"] * WON_SEEDS]
    rows = ["| level | page | won | median time (s) | stars | kills | life left | gold | revives | enemy life |",
            "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for lv in sorted(summary):
        s = summary[lv]
        rows.append(f"| {'endless' if lv == ENDLESS else lv} | {s['page']} | {s['won']}/{s['seeds']} | "
                    f"{s['medianTimeS']:.0f} | {s['stars']:g} | {s['kills']:g} | {s['lifeLeft']:g} | {s['gold']:g} | "
                    f"{s['revives']:g} | {s['enemyLife']} |")
    pg = page_figures(summary)
    prows = ["| page | levels | median of the levels' median times (s) | median enemy life |", "|---:|---|---:|---:|"]
    for p, f in pg.items():
        prows.append(f"| {p} | {f['levels']} | {f['medianTimeS']:.0f} | {f['enemyLife']:.0f} |")
    rising = all(pg[p]["medianTimeS"] < pg[p + 1]["medianTimeS"] and pg[p]["enemyLife"] < pg[p + 1]["enemyLife"]
                 for p in pg if p + 1 in pg)
    endless = summary.get(ENDLESS)
    errors = [f"{lv}/{e}" for lv in sorted(summary) for e in summary[lv]["errors"]]
    doc = ["# Balance", "",
           f"Made by `tools/balance.py`: the autoplay bot over each level with seeds 1-{seeds}, each run from a "
           "copy of the level's planned loadout (`tools/content/loadouts/`, written by "
           "`tools/content/loadouts.py`: the save files of a player who has won every earlier level once and "
           "spent as `docs/content.md` plans; revives are paid from the diamonds that player holds). Levels count "
           "from 0; the endless mode ends with the hero's death, so its time is the survival time. "
           "`docs/balance.json` holds the same figures and every run; the test `cli.autoplay_every_level` "
           f"fails when a level won here in at least {WON_SEEDS} of 5 seeds is lost.", "",
           "Enemy life is the total life of the enemies the level's wave and time rules bring over the bot's "
           "median time, from the generator's rules (played as `tools/content/report.py` does, with a player "
           "who kills everything 4 s after it comes), not counted in the bot's runs.", "",
           *rows, "",
           f"Levels the bot wins in fewer than {WON_SEEDS} of {seeds} seeds: " + (", ".join(map(str, lost)) or "none")
           + ".", f"The first level the planned loadout cannot win: {lost[0] if lost else 'none'}.", "",
           "By page:", "", *prows, "",
           "The median time and the enemy life rise from page to page: " + ("yes" if rising else "no") + ".",
           ""]
    if endless:
        doc += [f"Endless mode: median survival {endless['medianTimeS'] / 60:.1f} min "
                f"({'inside' if 120 <= endless['medianTimeS'] <= 600 else 'outside'} the 2-10 minutes aimed at).", ""]
    doc += [f"![{p}]({p})" for p in plots]
    if errors:
        doc += ["", "Runs that did not end (counted as lost): " + ", ".join(errors)]
    with open(os.path.join(out, "balance.md"), "w") as f:
        f.write("\n".join(doc) + "\n")
    return rows + [""] + prows


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--zombie", default=os.path.join(ROOT, "build", "zombie"))
    p.add_argument("--seeds", type=int, default=5)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    p.add_argument("--out", default=os.path.join(ROOT, "docs"))
    p.add_argument("levels", nargs="*", type=int)
    a = p.parse_args()
    levels = a.levels or LEVELS
    jobs = [(lv, s) for lv in levels for s in range(1, a.seeds + 1)]
    # The longest levels first, so that the pool does not end waiting on one.
    jobs.sort(key=lambda j: (j[0] != ENDLESS, -j[0]))
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(max_workers=a.jobs) as pool:
        results = list(pool.map(lambda j: run(a.zombie, work, *j), jobs))
    path = os.path.join(a.out, "balance.json")
    summary = {}
    if a.levels and os.path.exists(path):
        with open(path) as f:
            summary = {s["level"]: s for s in json.load(f)["levels"]}
    for lv in levels:
        summary[lv] = summarize(lv, [r for r in results if r["level"] == lv], a.seeds)
    with open(path, "w") as f:
        json.dump({"seeds": a.seeds, "wonSeeds": WON_SEEDS, "levels": [summary[lv] for lv in sorted(summary)]},
                  f, indent=1)
        f.write("\n")
    plots = plot(summary, a.out)
    print("\n".join(write_doc(summary, a.seeds, plots, a.out)))


if __name__ == "__main__":
    main()
