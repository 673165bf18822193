"""Prints the benchmark figures beside their baselines and goals, from Google Benchmark's JSON:
for each, the median of the repetitions and their spread (lowest to highest), as a Markdown table."""
import json
import statistics
import sys

# figure, baseline (or None), goals: ("ratio", x) against the baseline, ("ms", x) absolute,
# ("MB", x) resident memory above the baseline's
PAIRS = [
    ("save a 999 × 999 puzzle (atomic, with fsync)", "BM_SavePuzzle", "BM_Baseline_WriteFsync", [("ratio", 1.5)]),
    ("load a 999 × 999 puzzle", "BM_LoadPuzzle", "BM_Baseline_ReadMemchrSplit", [("ratio", 1.5)]),
    ("解答 (check + DspRefresh) after a number typed, rules", "BM_AnswerCheckAndDspRefresh",
     "BM_Baseline_ReadFirstThreeBytes", [("ratio", 2.0)]),
    ("解答 in the window, after a number typed", "BM_WindowAnswerClick", "BM_Baseline_ReadFirstThreeBytes",
     [("ratio", 2.0)]),
    ("table click, rules", "BM_TableClick", "BM_Baseline_ReadFirstThreeBytes", [("ms", 2.0)]),
    ("table click in the window", "BM_WindowTableClick", "BM_Baseline_ReadFirstThreeBytes", [("ms", 2.0)]),
    ("display click, rules", "BM_DisplayClick", "BM_Baseline_ReadFirstThreeBytes", [("ms", 0.5)]),
    ("display click in the window", "BM_WindowDisplayClick", "BM_Baseline_ReadFirstThreeBytes", [("ms", 0.5)]),
    ("repaint of the visible display grid", "BM_DisplayGridRepaint", "BM_Baseline_PlainTableViewRepaint", [("ms", 16.0)]),
    ("start-up to the first paint", "BM_StartupToFirstPaint", "BM_Baseline_StartupMinimalTableView", [("ratio", 1.10)]),
    ("resident memory, full 999 × 999 file loaded", "BM_Memory_FullPuzzleLoaded", "BM_Baseline_MemoryBareWindow",
     [("MB", 30.0)]),
    ("resident memory, counts 32767 × 32767", "BM_Memory_HugeCounts", "BM_Baseline_MemoryBareWindow", [("MB", 10.0)]),
    ("resident memory, the window at 10 × 10", "BM_Memory_WindowAtDesignCounts", "BM_Baseline_MemoryBareWindow", []),
    ("load a short file with counts 999 × 999", "BM_LoadShortFileWithHugeCounts", "BM_LoadPuzzle", [("ms", 500.0)]),
    ("load megabytes without a line end", "BM_LoadMegabytesWithoutALineEnd", "BM_LoadPuzzle", [("ms", 2000.0)]),
    ("string grid: every cell of 999 × 999 rewritten", "BM_GridRewrite999", "BM_Baseline_ReadFirstThreeBytes",
     [("ms", 5000.0)]),
    ("string grid: counts to 32767 and back", "BM_GridCountsTo32767AndBack", "BM_Baseline_ReadFirstThreeBytes",
     [("ms", 5000.0)]),
    ("words fitting one 3-kana run, full dictionary", "BM_FitOneRun", "BM_Baseline_PassOverWordsOfLength",
     [("ms", 5.0)]),
    ("ヒント on a 13 × 13 puzzle", "BM_Hint13", "BM_Baseline_PassOverWordsOfLength", [("ms", 200.0)]),
    ("dictionary load", "BM_DictionaryLoad", "BM_Baseline_ReadWordFile", [("ms", 50.0)]),
    ("resident memory, word list loaded", "BM_Memory_WordList", "BM_Memory_WindowAtDesignCounts", [("MB", 40.0)]),
    ("候補 window: first open, 999 × 999, runs of 999 (no word fits)", "BM_CandidatesOpen999", None, [("ms", 50.0)]),
    ("候補 window: first open, 999 × 999, runs of 5", "BM_CandidatesOpen999Runs5", None, [("ms", 50.0)]),
    ("display click with 候補 open, runs of 999", "BM_CandidatesDisplayClick999", "BM_WindowDisplayClick",
     [("ms", 5.0)]),
    ("display click with 候補 open, runs of 5", "BM_CandidatesDisplayClick999Runs5", "BM_WindowDisplayClick",
     [("ms", 5.0)]),
    ("table click with 候補 open, runs of 5", "BM_CandidatesTableClick999Runs5", "BM_WindowTableClick",
     [("ms", 5.0)]),
    ("display click and its repaints, 候補 open or not (runs of 5)", "BM_CandidatesDisplayClickAndRepaint999Runs5",
     "BM_Baseline_DisplayClickAndRepaint999Runs5", []),
    ("resident memory, 候補 open, 999 × 999 runs of 999", "BM_Memory_Candidates999", "BM_Memory_AnswerWithWords999",
     [("MB", 10.0)]),
    ("resident memory, 候補 open, 999 × 999 runs of 5", "BM_Memory_Candidates999Runs5",
     "BM_Memory_AnswerWithWords999Runs5", [("MB", 10.0)]),
    ("user words: 1 M lines (17 MB) added to the list", "BM_UserWords1M", None, []),
    ("user words: 10 M lines (175 MB) added to the list", "BM_UserWords10M", "BM_UserWords1M", []),
    ("peak memory adding 1 M lines of user words", "BM_Memory_UserWords1M", None, []),
    ("peak memory adding 10 M lines of user words", "BM_Memory_UserWords10M", None, []),
    ("a words.txt at its 20 MB cap loaded with the list", "BM_UserWordsFileAtItsCap", "BM_DictionaryLoad", []),
]
# Figures that are counters of one benchmark: figure, counter, "<=" or ">=", goal.
COUNTERS = [
    ("解く on 13 × 13, median of 100 puzzles (ms)", "BM_Solve13", "median_ms", "<=", 1000.0),
    ("unique 13 × 13 puzzles solved exactly (%)", "BM_SolveRate13", "exact_pct", ">=", 95.0),
    ("puzzles with several solutions: a valid one (%)", "BM_SolveRate13", "valid_pct", ">=", 95.0),
    ("10 % of runs off the dictionary: numbers right (%)", "BM_SolveRate13", "numbers_right_pct", ">=", 90.0),
    ("10 % of runs off the dictionary: wrong forced hints", "BM_SolveRate13", "wrong_hints", "<=", 0.0),
    ("10 % of runs off the dictionary: numbers right in the whole answer (%)", "BM_SolveRate13",
     "answer_right_pct", ">=", 90.0),
]
# The magazine-like puzzles of the held-out word source, per size: figure, counter, way, goal.
MAGAZINE = [
    ("exact answers (%)", "exact_pct", ">=", 90.0),
    ("numbers right (%)", "numbers_right_pct", ">=", 98.0),
    ("numbers marked sure (%)", "sure_pct", None, None),
    ("of them wrong (%)", "sure_wrong_pct", "<=", 0.5),
    ("hints given", "hints", None, None),
    ("wrong hints", "wrong_hints", "<=", 0.0),
    ("runs off the program's list (%)", "offlist_runs_pct", None, None),
    ("解く median (s)", "median_s", "<=", {13: 1.0, 20: 2.0}),
    ("解く slowest (s)", "max_s", "<=", 5.2),
    ("ヒント median (s)", "hint_median_s", None, None),
    ("ヒント slowest (s)", "hint_max_s", "<=", 5.2),
]
# 解く and ヒント on large and dense puzzles, each run in a process of its own: figure, benchmark;
# the goals are the wall time's median and the largest peak resident memory.
LIMITS = [
    ("解く, lattice 50 × 50 (800 runs)", "BM_SolveLattice50"),
    ("解く, lattice 100 × 100", "BM_SolveLattice100"),
    ("解く, lattice 999 × 999", "BM_SolveLattice999"),
    ("ヒント, lattice 50 × 50", "BM_HintLattice50"),
    ("ヒント, lattice 999 × 999", "BM_HintLattice999"),
    ("解く, magazine-like 20 × 20 (held-out words)", "BM_SolveDense20"),
    ("ヒント, magazine-like 20 × 20 (held-out words)", "BM_HintDense20"),
]
LIMIT_MS, LIMIT_MB = 5500.0, 500.0
# The baselines of the earlier report, slower than the ones above, for comparison.
OLD = [
    ("BM_Baseline_BufferedWrite", "buffered line write (old save baseline)"),
    ("BM_Baseline_BufferedRead", "buffered line read (old load baseline)"),
    ("BM_Baseline_ReadEveryCell", "every cell read through the grid interface (old 解答 baseline)"),
]


def main(path):
    data = json.load(open(path))
    reps = {}
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration":
            continue
        name = b["name"].split("/")[0]
        value = b["rss_MB"] if "rss_MB" in b else b["real_time"] * unit[b["time_unit"]]
        reps.setdefault(name, []).append(value)

    def figure(name):
        xs = reps.get(name)
        return (statistics.median(xs), min(xs), max(xs), len(xs)) if xs else None

    def text(f, u):
        return f"{f[0]:.2f} {u} ({f[1]:.2f}–{f[2]:.2f})" if f else "—"

    print(f"cores: {data['context'].get('num_cpus')}; median of each figure's repetitions (lowest–highest)")
    print()
    print("| figure | measured | baseline (same run) | ratio / above | goal |")
    print("|---|---|---|---|---|")
    for title, fig, base, goals in PAIRS:
        f, b = figure(fig), figure(base)
        if not f:
            continue
        memory = "Memory" in fig
        u = "MB" if memory else "ms"
        rel = ((f[0] - b[0]) if b else float("nan")) if memory else (f[0] / b[0] if b and b[0] else float("nan"))
        rel_text = ("—" if not b else f"+{rel:.1f} MB") if memory else (f"{rel:.2f} ×" if b else "—")
        verdicts = []
        for kind, goal in goals:
            if kind == "ratio":
                verdicts.append(f"≤ {goal} ×: {'met' if rel <= goal else 'NOT MET'}")
            elif kind == "ms":
                verdicts.append(f"≤ {goal:g} ms: {'met' if f[0] <= goal else 'NOT MET'}")
            else:
                verdicts.append(f"≤ baseline + {goal:g} MB: {'met' if rel <= goal else 'NOT MET'}")
        base_text = f"`{base}` {text(b, u)}" if base else "—"
        print(f"| {title} (`{fig}`) | {text(f, u)} | {base_text} | {rel_text} | {'; '.join(verdicts) or '—'} |")
    counters = {}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") == "iteration":
            counters.setdefault(b["name"].split("/")[0], b)
    rows = [(t, counters[f][c], w, g) for t, f, c, w, g in COUNTERS if f in counters and c in counters[f]]
    if rows:
        print()
        print("| figure | measured | goal |")
        print("|---|---|---|")
        for title, v, way, goal in rows:
            met = v <= goal if way == "<=" else v >= goal
            print(f"| {title} | {v:.1f} | {way} {goal:g}: {'met' if met else 'NOT MET'} |")
        r = counters.get("BM_SolveRate13")
        if r:
            print(f"\npuzzles: {r['unique_puzzles']:.0f} unique, {r['several_puzzles']:.0f} with several solutions, "
                  f"{r['offlist_puzzles']:.0f} with runs off the dictionary ({r['forced_hints']:.0f} forced hints)")
    sizes = [(13, counters.get("BM_Magazine13")), (20, counters.get("BM_Magazine20"))]
    sizes = [(n, c) for n, c in sizes if c]
    if sizes:
        print()
        print("magazine-like puzzles of the held-out word source (EDICT), "
              + ", ".join(f"{c['puzzles']:.0f} at {n} × {n}" for n, c in sizes) + ":")
        print()
        print("| figure | " + " | ".join(f"{n} × {n}" for n, _ in sizes) + " |")
        print("|---|" + "---|" * len(sizes))
        for title, key, way, goal in MAGAZINE:
            cells = []
            for n, c in sizes:
                v = c.get(key)
                if v is None:
                    cells.append("—")
                    continue
                g = goal.get(n) if isinstance(goal, dict) else goal
                if way is None or g is None:
                    cells.append(f"{v:.2f}")
                else:
                    met = v <= g if way == "<=" else v >= g
                    cells.append(f"{v:.2f} ({way} {g:g}: {'met' if met else 'NOT MET'})")
            print(f"| {title} | " + " | ".join(cells) + " |")
    limits = [(t, f, figure(f)) for t, f in LIMITS if figure(f)]
    if limits:
        print()
        print("| 解く / ヒント limits | wall time, median (lowest–highest) | peak resident memory, largest | goal |")
        print("|---|---|---|---|")
        for title, fig, f in limits:
            peak = max(b.get("peak_MB", 0) for b in data["benchmarks"]
                       if b["name"].split("/")[0] == fig and b.get("run_type", "iteration") == "iteration")
            met = f[2] <= LIMIT_MS and peak <= LIMIT_MB
            print(f"| {title} (`{fig}`) | {text(f, 'ms')} | {peak:.0f} MB | "
                  f"≤ {LIMIT_MS:g} ms, ≤ {LIMIT_MB:g} MB: {'met' if met else 'NOT MET'} |")
    print()
    for name, title in OLD:
        f = figure(name)
        if f:
            print(f"old baseline: {title} (`{name}`): {text(f, 'ms')}")


if __name__ == "__main__":
    main(sys.argv[1])
