"""Prints the benchmark figures beside their baselines and goals, from Google Benchmark's JSON."""
import json
import sys

# figure, baseline (or None), goal: ("ratio", x) against the baseline, or ("ms", x) absolute
PAIRS = [
    ("BM_SavePuzzle", "BM_Baseline_BufferedWrite", ("ratio", 2.0)),
    ("BM_LoadPuzzle", "BM_Baseline_BufferedRead", ("ratio", 2.0)),
    ("BM_LoadShortFileWithHugeCounts", "BM_LoadPuzzle", ("ms", 500.0)),
    ("BM_LoadMegabytesWithoutALineEnd", "BM_LoadPuzzle", ("ms", 2000.0)),
    ("BM_AnswerCheckAndDspRefresh", "BM_Baseline_ReadEveryCell", ("ms", 50.0)),
    ("BM_TableClick", "BM_Baseline_ReadEveryCell", ("ms", 50.0)),
    ("BM_DisplayClick", "BM_Baseline_ReadEveryCell", ("ms", 50.0)),
    ("BM_WindowAnswerClick", "BM_Baseline_ReadEveryCell", ("ms", 50.0)),
    ("BM_WindowTableClick", "BM_Baseline_ReadEveryCell", ("ms", 50.0)),
    ("BM_DisplayGridRepaint", "BM_Baseline_PlainTableViewRepaint", ("ms", 16.0)),
    ("BM_StartupToFirstPaint", "BM_Baseline_StartupMinimalTableView", ("ratio", 1.3)),
    ("BM_GridRewrite999", "BM_Baseline_ReadEveryCell", ("ms", 5000.0)),
    ("BM_GridCountsTo32767AndBack", "BM_Baseline_ReadEveryCell", ("ms", 5000.0)),
]
MEMORY = [("BM_Memory_HugeCounts", "rss_growth_MB"), ("BM_Memory_FullPuzzleLoaded", "rss_total_MB")]


def main(path):
    data = json.load(open(path))
    runs = {}
    for b in data["benchmarks"]:
        name = b["name"].split("/")[0]
        runs[name] = b
    ms = lambda b: b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    print(f"cores: {data['context'].get('num_cpus')}")
    print(f"{'figure':34} {'ms':>9} {'baseline':36} {'ms':>9} {'ratio':>6}  goal")
    for fig, base, (kind, goal) in PAIRS:
        if fig not in runs or base not in runs:
            continue
        f, b = ms(runs[fig]), ms(runs[base])
        ratio = f / b if b else float("nan")
        met = (ratio if kind == "ratio" else f) <= goal
        goal_text = f"<= {goal}x" if kind == "ratio" else f"<= {goal} ms"
        print(f"{fig:34} {f:9.2f} {base:36} {b:9.2f} {ratio:6.2f}  {goal_text} {'met' if met else 'NOT MET'}")
    for fig, counter in MEMORY:
        if fig in runs:
            r = runs[fig]
            met = r[counter] <= r["goal_MB"]
            print(f"{fig:34} {counter} {r[counter]:.1f} MB  goal <= {r['goal_MB']:.0f} MB {'met' if met else 'NOT MET'}")


if __name__ == "__main__":
    main(sys.argv[1])
