// The solving aids on the full word list: fitting one run, ヒント and 解く on generated sparse
// 13 x 13 puzzles, the solve rates there and on magazine-like 13 x 13 and 20 x 20 puzzles of a
// held-out word source, and loading the list (time here, memory in a probe process); the limits
// of 解く and ヒント on large lattices and magazine-like 20 x 20 puzzles, in processes of their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <map>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/aids/word_list.h"
#include "bench/bench_support.h"
#include "files/io/posix_file.h"
#include "tools/generator/generator.h"
#include "solver/fitting/fit.h"
#include "solver/hints/hints.h"
#include "solver/search/search.h"

namespace vekkura::bench {
namespace {

const solver::Dictionary& fullList() {
    static const solver::Dictionary d = [] {
        solver::Dictionary x;
        x.deserialize(readWholeFile(VEKKURA_DICTIONARY, kMaxDictionaryBytes));
        return x;
    }();
    return d;
}

// Generated once per run, on a few threads: the puzzles of the figures.
std::vector<GeneratedPuzzle> generate(int count, double offShare, unsigned seed0) {
    std::vector<GeneratedPuzzle> out;
    std::mutex m;
    unsigned next = 0;
    auto work = [&] {
        for (;;) {
            unsigned seed;
            {
                std::lock_guard<std::mutex> lock(m);
                if (int(out.size()) >= count) return;
                seed = seed0 + next++;
            }
            GeneratorOptions o;
            o.seed = seed;
            o.offDictionaryShare = offShare;
            std::optional<GeneratedPuzzle> p = generatePuzzle(fullList(), o);
            std::lock_guard<std::mutex> lock(m);
            if (p && int(out.size()) < count) out.push_back(std::move(*p));
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    return out;
}

const std::vector<GeneratedPuzzle>& uniquePuzzles() {
    static const std::vector<GeneratedPuzzle> p = generate(100, 0.0, 1000);
    return p;
}
const std::vector<GeneratedPuzzle>& offListPuzzles() {
    static const std::vector<GeneratedPuzzle> p = generate(100, 0.1, 5000);
    return p;
}

solver::Problem problemOf(const GeneratedPuzzle& p, const std::vector<int>& givens) {
    MemoryDocument doc;
    loadPuzzle(doc, p, givens);
    return solver::makeProblem(doc.board());
}

// The run most words fit: a 3-kana run with no given character.
std::pair<solver::Problem, int> widestRun() {
    solver::Problem p = problemOf(uniquePuzzles().front(), {});
    int best = 0;
    for (std::size_t r = 0; r < p.runs.size(); ++r)
        if (p.runs[r].numbers.size() == 3) best = int(r);
    return {std::move(p), best};
}

void BM_Baseline_PassOverWordsOfLength(benchmark::State& st) {
    const solver::Dictionary& d = fullList();
    const int L = 3;
    for (auto _ : st) {
        unsigned sum = 0;
        const solver::Kana* w = d.words(L);
        for (std::size_t i = 0, n = d.count(L) * L; i < n; ++i) sum += w[i];
        benchmark::DoNotOptimize(sum);
    }
    st.counters["words"] = double(d.count(L));
}
BENCHMARK(BM_Baseline_PassOverWordsOfLength)->Unit(benchmark::kMillisecond);

void BM_FitOneRun(benchmark::State& st) {
    const auto [p, run] = widestRun();
    const solver::Domains d = solver::givenDomains(p);
    std::size_t fits = 0;
    for (auto _ : st) {
        const auto words = solver::fittingWords(fullList(), p.runs[run], d);
        fits = words.size();
        benchmark::DoNotOptimize(words.data());
    }
    st.counters["fitting"] = double(fits);
}
BENCHMARK(BM_FitOneRun)->Unit(benchmark::kMillisecond);

void BM_Hint13(benchmark::State& st) {
    const auto& puzzles = uniquePuzzles();
    std::size_t i = 0;
    for (auto _ : st) {
        const GeneratedPuzzle& g = puzzles[i++ % puzzles.size()];
        const solver::Problem p = problemOf(g, g.givens);
        benchmark::DoNotOptimize(solver::findHints(p, fullList()).forced.size());
    }
}
BENCHMARK(BM_Hint13)->Unit(benchmark::kMillisecond);

// 解く on each unique puzzle once; the figure is the median (the mean is Google Benchmark's own).
void BM_Solve13(benchmark::State& st) {
    const auto& puzzles = uniquePuzzles();
    std::vector<double> times;
    std::size_t i = 0;
    for (auto _ : st) {
        const GeneratedPuzzle& g = puzzles[i++ % puzzles.size()];
        const solver::Problem p = problemOf(g, g.givens);
        const solver::SolveResult r = solver::solve(p, fullList());
        times.push_back(r.seconds * 1000);
        st.SetIterationTime(r.seconds);
    }
    std::sort(times.begin(), times.end());
    st.counters["median_ms"] = times[times.size() / 2];
    st.counters["max_ms"] = times.back();
}
BENCHMARK(BM_Solve13)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

bool validSolution(const GeneratedPuzzle& g, const solver::Problem& p,
                   const solver::SolveResult& r) {
    if (!r.complete()) return false;
    for (int n : p.numbers)
        if (p.given[n] != solver::kNoKana && r.kana[n] != p.given[n]) return false;
    return r.runsFitted == int(p.runs.size()) && g.numbers() == r.assigned;
}

struct Rates {
    std::map<std::string, double> counters;
};

// Minutes of work: done once per run, whatever the repetitions.
const Rates& rates() {
    static const Rates rates = [] {
        Rates out;
        const auto& unique = uniquePuzzles();
        const auto& off = offListPuzzles();
        {
            int exact = 0, valid = 0, several = 0;
            for (const GeneratedPuzzle& g : unique) {
                const solver::SolveResult r = solver::solve(problemOf(g, g.givens), fullList());
                bool same = r.complete();
                for (int n = 1; n <= solver::kMaxNumber; ++n) same &= r.kana[n] == g.answer[n];
                exact += same;
                if (g.fewerGivens.size() < g.givens.size()) {
                    const solver::Problem p = problemOf(g, g.fewerGivens);
                    ++several;
                    valid += validSolution(g, p, solver::solve(p, fullList()));
                }
            }
            long right = 0, answerRight = 0, all = 0, wrongHints = 0, hints = 0;
            for (const GeneratedPuzzle& g : off) {
                const solver::Problem p = problemOf(g, g.givens);
                const solver::SolveResult r = solver::solve(p, fullList());
                for (int n : p.numbers) {
                    if (p.given[n] != solver::kNoKana) continue;
                    ++all;
                    right += r.kana[n] == g.answer[n];
                    answerRight += r.answer[n] == g.answer[n];
                }
                for (const solver::Hint& h : solver::findHints(p, fullList()).forced) {
                    ++hints;
                    wrongHints += h.kana != g.answer[h.number];
                }
            }
            out.counters["unique_puzzles"] = double(unique.size());
            out.counters["exact_pct"] = 100.0 * exact / double(unique.size());
            out.counters["several_puzzles"] = several;
            out.counters["valid_pct"] = several ? 100.0 * valid / several : 0;
            out.counters["offlist_puzzles"] = double(off.size());
            // As proposed (numbers that only runs spelling no word hold get none) and in the
            // whole answer.
            out.counters["numbers_right_pct"] = all ? 100.0 * double(right) / double(all) : 0;
            out.counters["answer_right_pct"] = all ? 100.0 * double(answerRight) / double(all) : 0;
            out.counters["forced_hints"] = double(hints);
            out.counters["wrong_hints"] = double(wrongHints);
        }
        return out;
    }();
    return rates;
}

void BM_SolveRate13(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(rates().counters.size());
    for (const auto& [name, value] : rates().counters) st.counters[name] = value;
}
BENCHMARK(BM_SolveRate13)->Iterations(1)->Unit(benchmark::kMillisecond);

// Runs the solver probe with `args`: its wall time is the iteration's, its peak resident memory a
// counter (the largest of the iterations).
void solverProbe(benchmark::State& st, const std::string& args) {
    double peak = 0;
    for (auto _ : st) {
        const std::string command = std::string(VEKKURA_SOLVER_PROBE) + " " + args;
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        double seconds = 0, kib = 0, assigned = 0, numbers = 0;
        if (!pipe ||
            std::fscanf(pipe.get(), "%lf %lf %lf %lf", &seconds, &kib, &assigned, &numbers) != 4) {
            st.SkipWithError("the solver probe did not answer");
            return;
        }
        st.SetIterationTime(seconds);
        peak = std::max(peak, kib / 1024);
        st.counters["assigned"] = assigned;
        st.counters["numbers"] = numbers;
    }
    st.counters["peak_MB"] = peak;
}

void BM_SolveLattice50(benchmark::State& st) { solverProbe(st, "solve lattice 50 1"); }
void BM_SolveLattice100(benchmark::State& st) { solverProbe(st, "solve lattice 100 1"); }
void BM_SolveLattice999(benchmark::State& st) { solverProbe(st, "solve lattice 999 1"); }
void BM_HintLattice50(benchmark::State& st) { solverProbe(st, "hint lattice 50 1"); }
void BM_HintLattice999(benchmark::State& st) { solverProbe(st, "hint lattice 999 1"); }
BENCHMARK(BM_SolveLattice50)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveLattice100)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveLattice999)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintLattice50)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintLattice999)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The word sources of the magazine-like puzzles: JUMAN's everyday words to tune on, EDICT's
// common words held out; the figures are taken on the held-out one.
const solver::Dictionary& heldOutSource() {
    static const solver::Dictionary d = [] {
        solver::Dictionary x;
        x.deserialize(
            readWholeFile(std::string(VEKKURA_SOURCES_DIR) + "/edict.vkd", std::size_t{1} << 30));
        return x;
    }();
    return d;
}

// Magazine-like puzzles from the held-out source (seeds from 1 on, those that make none passed
// over), generated once per run on a few threads, in the order of their seeds.
std::vector<GeneratedPuzzle> magazinePuzzles(int size, int count) {
    std::vector<std::optional<GeneratedPuzzle>> made(std::size_t(count) * 2);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < made.size();) {
            GeneratorOptions o;
            o.kind = GridKind::Magazine;
            o.size = size;
            o.seed = unsigned(i + 1);
            o.programList = &fullList();
            made[i] = generatePuzzle(heldOutSource(), o);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) threads.emplace_back(work);
    for (auto& t : threads) t.join();
    std::vector<GeneratedPuzzle> out;
    for (auto& p : made)
        if (p && int(out.size()) < count) out.push_back(std::move(*p));
    return out;
}

// Four magazine-like 20 x 20 puzzles as files, for the limits.
struct DensePuzzle {
    std::string puzzle;
};
const std::vector<DensePuzzle>& densePuzzles() {
    static const std::vector<DensePuzzle> out = [] {
        std::vector<DensePuzzle> files;
        const std::string dir = "/tmp/vekkura-bench-dense";
        std::filesystem::create_directories(dir);
        const std::vector<GeneratedPuzzle> made = magazinePuzzles(20, 4);
        for (std::size_t i = 0; i < made.size(); ++i) {
            DensePuzzle f{dir + "/magazine20_" + std::to_string(i) + ".VKR"};
            writePuzzle(f.puzzle, made[i], made[i].givens);
            files.push_back(f);
        }
        return files;
    }();
    return out;
}

void denseProbe(benchmark::State& st, const char* what) {
    const auto& files = densePuzzles();
    if (files.empty()) {
        st.SkipWithError("no dense puzzle was generated");
        return;
    }
    // Each repetition takes the next puzzle.
    static std::map<std::string, std::size_t> turn;
    const DensePuzzle& f = files[turn[what]++ % files.size()];
    solverProbe(st, std::string(what) + " file " + f.puzzle);
}
void BM_SolveDense20(benchmark::State& st) { denseProbe(st, "solve"); }
void BM_HintDense20(benchmark::State& st) { denseProbe(st, "hint"); }
BENCHMARK(BM_SolveDense20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintDense20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// 解く and ヒント on 100 magazine-like puzzles of the held-out source per size, one after the
// other (the times are each solve's own): exact answers, numbers right, numbers marked sure and
// how many of them are wrong, hints and wrong hints, and the times.
std::map<std::string, double> magazineRates(int size) {
    const std::vector<GeneratedPuzzle> puzzles = magazinePuzzles(size, 100);
    long exact = 0, numbers = 0, right = 0, sure = 0, sureWrong = 0, hints = 0, wrongHints = 0;
    long runs = 0, offList = 0;
    std::vector<double> times, hintTimes;
    for (const GeneratedPuzzle& g : puzzles) {
        const solver::Problem p = problemOf(g, g.givens);
        const solver::SolveResult r = solver::solve(p, fullList());
        times.push_back(r.seconds);
        bool all = true;
        for (int n : p.numbers) {
            if (p.given[n] != solver::kNoKana) continue;
            ++numbers;
            const bool ok = r.answer[n] == g.answer[n];
            right += ok;
            all &= ok;
            if (r.sure[n]) {
                ++sure;
                sureWrong += !ok;
            }
        }
        exact += all;
        runs += long(p.runs.size());
        offList += long(g.offDictionaryRuns.size());
        const auto start = std::chrono::steady_clock::now();
        const solver::HintResult h = solver::findHints(p, fullList());
        hintTimes.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        for (const solver::Hint& x : h.forced) {
            ++hints;
            wrongHints += x.kana != g.answer[x.number];
        }
    }
    std::map<std::string, double> out;
    const double n = std::max<double>(1, double(puzzles.size()));
    out["puzzles"] = double(puzzles.size());
    out["exact_pct"] = 100.0 * double(exact) / n;
    out["numbers_right_pct"] = 100.0 * double(right) / double(std::max(1L, numbers));
    out["sure_pct"] = 100.0 * double(sure) / double(std::max(1L, numbers));
    out["sure_wrong_pct"] = 100.0 * double(sureWrong) / double(std::max(1L, sure));
    out["hints"] = double(hints);
    out["wrong_hints"] = double(wrongHints);
    out["offlist_runs_pct"] = 100.0 * double(offList) / double(std::max(1L, runs));
    std::sort(times.begin(), times.end());
    std::sort(hintTimes.begin(), hintTimes.end());
    if (!times.empty()) {
        out["median_s"] = times[times.size() / 2];
        out["max_s"] = times.back();
        out["hint_median_s"] = hintTimes[hintTimes.size() / 2];
        out["hint_max_s"] = hintTimes.back();
    }
    return out;
}

// Many minutes of work: done once per run, whatever the repetitions.
void magazine(benchmark::State& st, int size) {
    static std::map<int, std::map<std::string, double>> rates;
    for (auto _ : st)
        if (!rates.count(size)) rates[size] = magazineRates(size);
    for (const auto& [name, value] : rates[size]) st.counters[name] = value;
}
void BM_Magazine13(benchmark::State& st) { magazine(st, 13); }
void BM_Magazine20(benchmark::State& st) { magazine(st, 20); }
BENCHMARK(BM_Magazine13)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Magazine20)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Baseline_ReadWordFile(benchmark::State& st) {
    for (auto _ : st) {
        const std::string bytes = readWholeFile(VEKKURA_DICTIONARY, kMaxDictionaryBytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_Baseline_ReadWordFile)->Unit(benchmark::kMillisecond);

void BM_DictionaryLoad(benchmark::State& st) {
    for (auto _ : st) {
        const WordList w = loadWordList({VEKKURA_DICTIONARY}, "");
        if (!w.found) st.SkipWithError("no word list");
        benchmark::DoNotOptimize(w.words.size());
    }
}
BENCHMARK(BM_DictionaryLoad)->Unit(benchmark::kMillisecond);

// The user's words: 1 M and 10 M lines added to the full list, straight from memory (the file's
// cap, 20 MB, is far below 10 M lines); the two together show the time grows with the lines alone.
void userWords(benchmark::State& st, std::size_t lines) {
    const std::string text = userWordsText(lines);
    int added = 0;
    for (auto _ : st) {
        st.PauseTiming();
        solver::Dictionary d = fullList();
        st.ResumeTiming();
        added = d.addUserWords(text);
        benchmark::DoNotOptimize(d.size());
    }
    st.counters["added"] = added;
    st.counters["MB"] = double(text.size()) / (1 << 20);
}
void BM_UserWords1M(benchmark::State& st) { userWords(st, 1'000'000); }
BENCHMARK(BM_UserWords1M)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_UserWords10M(benchmark::State& st) { userWords(st, 10'000'000); }
BENCHMARK(BM_UserWords10M)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole way a words.txt just below its cap takes: read, checked, added to the built list.
void BM_UserWordsFileAtItsCap(benchmark::State& st) {
    const std::string path = "/tmp/vekkura-bench-words.txt";
    std::string text = userWordsText(kMaxUserWordsBytes / 18);
    text.resize(text.rfind('\n', kMaxUserWordsBytes - 1) + 1);
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
            if (f) std::fclose(f);
            st.SkipWithError("cannot write the word file");
            return;
        }
        std::fclose(f);
    }
    for (auto _ : st) {
        const WordList w = loadWordList({VEKKURA_DICTIONARY}, path);
        if (!w.notes.empty()) st.SkipWithError(w.notes.front().c_str());
        benchmark::DoNotOptimize(w.words.size());
    }
    std::remove(path.c_str());
    st.counters["MB"] = double(text.size()) / (1 << 20);
}
BENCHMARK(BM_UserWordsFileAtItsCap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vekkura::bench
