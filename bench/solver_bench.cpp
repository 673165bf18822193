// The solving aids on the full word list: fitting one run, ヒント and 解く on generated 13 x 13
// puzzles, the solve rates, and loading the list (time here, memory in a probe process); the
// limits of 解く and ヒント on large lattices and dense 20 x 20 puzzles, in processes of their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/aids/word_list.h"
#include "bench/bench_support.h"
#include "files/io/posix_file.h"
#include "tools/generator/generator.h"
#include "solver/fit.h"
#include "solver/hints.h"
#include "solver/search.h"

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
            long right = 0, all = 0, wrongHints = 0, hints = 0;
            for (const GeneratedPuzzle& g : off) {
                const solver::Problem p = problemOf(g, g.givens);
                const solver::SolveResult r = solver::solve(p, fullList());
                for (int n : p.numbers) {
                    if (p.given[n] != solver::kNoKana) continue;
                    ++all;
                    right += r.kana[n] == g.answer[n];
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
            out.counters["numbers_right_pct"] = all ? 100.0 * double(right) / double(all) : 0;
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

// Dense 20 x 20 puzzles whose list lacks some of their words: generated once per run, the words of
// one run in fourteen (about 7 %) taken out of the list they are solved with.
struct DensePuzzle {
    std::string puzzle, words;
};
const std::vector<DensePuzzle>& densePuzzles() {
    static const std::vector<DensePuzzle> out = [] {
        std::vector<DensePuzzle> files;
        const std::string dir = "/tmp/vekkura-bench-dense";
        std::filesystem::create_directories(dir);
        std::vector<GeneratedPuzzle> made;
        std::mutex m;
        unsigned next = 0;
        auto work = [&] {
            for (;;) {
                GeneratorOptions o;
                {
                    std::lock_guard<std::mutex> lock(m);
                    if (made.size() >= 4 || next >= 24) return;
                    o.seed = 7000 + next++;
                }
                o.size = 20;
                std::optional<GeneratedPuzzle> p = generatePuzzle(fullList(), o);
                std::lock_guard<std::mutex> lock(m);
                if (p && made.size() < 4) made.push_back(std::move(*p));
            }
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < 6; ++i) threads.emplace_back(work);
        for (auto& t : threads) t.join();
        for (std::size_t i = 0; i < made.size(); ++i) {
            const GeneratedPuzzle& g = made[i];
            const solver::Problem p = problemOf(g, g.givens);
            std::set<std::string> missing;
            for (std::size_t r = 0; r < p.runs.size(); r += 14) {
                std::string w;
                for (int n : p.runs[r].numbers) w += char(g.answer[n]);
                missing.insert(w);
            }
            solver::Dictionary fewer;
            const solver::Dictionary& all = fullList();
            for (int L = 2; L <= all.maxLength(); ++L)
                for (std::size_t k = 0; k < all.count(L); ++k) {
                    const solver::Kana* w = all.words(L) + k * L;
                    if (!missing.count(std::string(w, w + L)))
                        fewer.add(std::vector<solver::Kana>(w, w + L));
                }
            DensePuzzle f{dir + "/dense20_" + std::to_string(i) + ".VKR",
                          dir + "/dense20_" + std::to_string(i) + ".vkd"};
            writePuzzle(f.puzzle, g, g.givens);
            std::FILE* out = std::fopen(f.words.c_str(), "wb");
            if (!out) continue;
            const std::string bytes = fewer.serialize();
            std::fwrite(bytes.data(), 1, bytes.size(), out);
            std::fclose(out);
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
    solverProbe(st, std::string(what) + " file " + f.puzzle + " " + f.words);
}
void BM_SolveDense20(benchmark::State& st) { denseProbe(st, "solve"); }
void BM_HintDense20(benchmark::State& st) { denseProbe(st, "hint"); }
BENCHMARK(BM_SolveDense20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HintDense20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
