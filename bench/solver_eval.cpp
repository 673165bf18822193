// How well 解く and ヒント find the answers of magazine-like puzzles made from a word source that
// is not the program's list, for tuning on one source (juman) and checking on puzzles of it:
//   vekkura_solver_eval [--why] [--phases] [--jobs N] [--missing M] [--commonness C]
//                       SOURCE.vkd SIZE COUNT SEED
// generates COUNT puzzles of SIZE x SIZE from SOURCE (seeds SEED, SEED + 1, ...; kept in
// /tmp/vekkura-eval, so that a second run reuses them), solves each with the program's list and
// prints per puzzle and in all: exact answers, numbers right, numbers marked sure and how many of
// them are wrong, hints and wrong hints, and the times. --jobs solves N puzzles at a time (1
// unless given: only then are the times fair; 0 only generates). --why tells per puzzle the score
// of the answer found against the true one's (the model is wrong where the true one's is lower,
// the search where it is higher) and the numbers it got wrong; --phases when each phase began.
// --missing and --commonness set the score's weights.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/errors.h"
#include "files/io/posix_file.h"
#include "solver/hints/hints.h"
#include "solver/search/score.h"
#include "solver/search/search.h"
#include "tools/generator/generator.h"

namespace {

using namespace vekkura;

struct Flags {
    bool why = false, phases = false;
    int jobs = 1;
    solver::ScoreModel model;
};

bool loadList(const std::string& path, solver::Dictionary& d) {
    try {
        return d.deserialize(readWholeFile(path, std::size_t{1} << 30));
    } catch (const AppError&) {
        return false;
    }
}

std::string cacheName(const std::string& source, int size, unsigned seed) {
    return "/tmp/vekkura-eval/" + std::filesystem::path(source).stem().string() + "_" +
           std::to_string(size) + "_" + std::to_string(seed) + ".txt";
}

void save(const std::string& path, const bench::GeneratedPuzzle& g) {
    std::ofstream out(path);
    out << g.cols << ' ' << g.rows << '\n';
    for (int n : g.number) out << n << ' ';
    out << '\n';
    for (int n = 0; n <= solver::kMaxNumber; ++n) out << int(g.answer[n]) << ' ';
    out << '\n' << g.givens.size();
    for (int n : g.givens) out << ' ' << n;
    out << '\n';
}

std::optional<bench::GeneratedPuzzle> load(const std::string& path) {
    std::ifstream in(path);
    bench::GeneratedPuzzle g;
    if (!(in >> g.cols >> g.rows)) return std::nullopt;
    g.number.resize(std::size_t(g.cols) * std::size_t(g.rows));
    for (int& n : g.number) in >> n;
    for (int n = 0; n <= solver::kMaxNumber; ++n) {
        int k = 0;
        in >> k;
        g.answer[n] = solver::Kana(k);
    }
    std::size_t count = 0;
    in >> count;
    g.givens.resize(count);
    for (int& n : g.givens) in >> n;
    if (!in) return std::nullopt;
    g.unique = true;
    return g;
}

struct Outcome {
    bool made = false, exact = false;
    int numbers = 0, right = 0, sure = 0, sureWrong = 0, hints = 0, wrongHints = 0;
    int runs = 0, offList = 0, runsRight = 0;
    double seconds = 0, hintSeconds = 0;
    std::string why;
};

void add(std::string& to, const char* format, auto... values) {
    char line[240];
    std::snprintf(line, sizeof line, format, values...);
    to += line;
}

Outcome evaluate(const bench::GeneratedPuzzle& g, const solver::Dictionary& list, const Flags& f) {
    Outcome o;
    o.made = true;
    MemoryDocument doc;
    bench::loadPuzzle(doc, g, g.givens);
    const solver::Problem p = solver::makeProblem(doc.board());
    const solver::WordIndex index(list);
    o.runs = int(p.runs.size());
    for (const solver::Run& r : p.runs) o.offList += solver::spelledWord(index, r, g.answer) < 0;

    solver::SolveOptions so;
    so.model = f.model;
    std::string phases;
    if (f.phases)
        so.progress = [&](const solver::SolveProgress& pr) {
            if (!pr.best) add(phases, " %d@%.2f", int(pr.phase), pr.seconds);
        };
    const solver::SolveResult r = solver::solve(p, list, so);
    o.seconds = r.seconds;
    if (f.phases) o.why += "  phases" + phases + "\n";
    for (const solver::Run& run : p.runs)
        o.runsRight += std::all_of(run.numbers.begin(), run.numbers.end(),
                                   [&](int n) { return n == 0 || r.answer[n] == g.answer[n]; });
    o.exact = true;
    for (int n : p.numbers) {
        if (p.given[n] != solver::kNoKana) continue;
        ++o.numbers;
        const bool ok = r.answer[n] == g.answer[n];
        o.right += ok;
        o.exact &= ok;
        if (r.sure[n]) {
            ++o.sure;
            o.sureWrong += !ok;
        }
    }
    if (f.why) {
        const solver::RunWords fitting =
            solver::fittingWordsOfRuns(list, p, solver::givenDomains(p));
        const solver::Scorer score(p, list, fitting, index, f.model);
        add(o.why, "  score found %.2f, true %.2f;", score.total(r.answer), score.total(g.answer));
        for (int n : p.numbers) {
            if (p.given[n] != solver::kNoKana || r.answer[n] == g.answer[n]) continue;
            int listed = 0;
            for (int run : score.runsOf(n))
                listed += solver::spelledWord(index, p.runs[std::size_t(run)], g.answer) >= 0;
            add(o.why, " %d:%s->%s(%d/%zu listed%s)", n, solver::utf8OfKana(g.answer[n]).c_str(),
                solver::utf8OfKana(r.answer[n]).c_str(), listed, score.runsOf(n).size(),
                r.sure[n] ? ", sure" : "");
        }
        o.why += "\n";
    }

    const auto start = std::chrono::steady_clock::now();
    const solver::HintResult h = solver::findHints(p, list);
    o.hintSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const solver::Hint& x : h.forced) {
        ++o.hints;
        if (x.kana == g.answer[x.number]) continue;
        ++o.wrongHints;
        if (f.why)
            add(o.why, "  wrong hint %d: %s (true %s), belief %.6f, %zu runs\n", x.number,
                solver::utf8OfKana(x.kana).c_str(), solver::utf8OfKana(g.answer[x.number]).c_str(),
                x.belief, x.runs.size());
    }
    return o;
}

// Runs work(i) for i below `count` on `threads` threads.
template <class Work>
void onThreads(int threads, std::size_t count, Work work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) work(i);
        });
    for (auto& t : running) t.join();
}

// The puzzles of the seeds from seed0 on, from the cache or generated (and cached) on a few
// threads; none where a seed makes none.
std::vector<std::optional<bench::GeneratedPuzzle>> puzzlesOf(const std::string& source,
                                                             const solver::Dictionary& words,
                                                             const solver::Dictionary& list,
                                                             int size, int count, unsigned seed0) {
    std::filesystem::create_directories("/tmp/vekkura-eval");
    std::vector<std::optional<bench::GeneratedPuzzle>> puzzles(std::size_t(std::max(0, count)));
    onThreads(6, puzzles.size(), [&](std::size_t i) {
        const std::string path = cacheName(source, size, seed0 + unsigned(i));
        puzzles[i] = load(path);
        if (puzzles[i]) return;
        bench::GeneratorOptions o;
        o.size = size;
        o.kind = bench::GridKind::Magazine;
        o.programList = &list;
        o.seed = seed0 + unsigned(i);
        puzzles[i] = bench::generatePuzzle(words, o);
        if (puzzles[i]) save(path, *puzzles[i]);
    });
    return puzzles;
}

// Prints each puzzle's line and the figures in all; false when there was no puzzle.
bool report(const std::vector<Outcome>& out, int size, const std::string& source, unsigned seed0) {
    Outcome all;
    int made = 0, exact = 0;
    std::vector<double> times, hintTimes;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Outcome& o = out[i];
        if (!o.made) continue;
        ++made;
        exact += o.exact;
        all.numbers += o.numbers;
        all.right += o.right;
        all.sure += o.sure;
        all.sureWrong += o.sureWrong;
        all.hints += o.hints;
        all.wrongHints += o.wrongHints;
        all.runs += o.runs;
        all.offList += o.offList;
        all.runsRight += o.runsRight;
        times.push_back(o.seconds);
        hintTimes.push_back(o.hintSeconds);
        std::printf(
            "seed %u: %s %2d/%2d right, %2d sure (%d wrong), %2d hints (%d wrong), "
            "%2d/%3d runs off the list, %.2f s, hints %.2f s\n%s",
            seed0 + unsigned(i), o.exact ? "exact" : "     ", o.right, o.numbers, o.sure,
            o.sureWrong, o.hints, o.wrongHints, o.offList, o.runs, o.seconds, o.hintSeconds,
            o.why.c_str());
    }
    if (!made) return false;
    std::sort(times.begin(), times.end());
    std::sort(hintTimes.begin(), hintTimes.end());
    std::printf(
        "%d puzzles %dx%d from %s: exact %d (%.1f %%), numbers right %.2f %%, "
        "runs right %.1f %%, sure %.1f %% of "
        "them wrong %.2f %%, hints %d wrong %d, runs off the list %.1f %%, "
        "time median %.2f s max %.2f s, hints median %.2f s max %.2f s\n",
        made, size, size, source.c_str(), exact, 100.0 * exact / made,
        100.0 * all.right / std::max(1, all.numbers), 100.0 * all.runsRight / std::max(1, all.runs),
        100.0 * all.sure / std::max(1, all.numbers), 100.0 * all.sureWrong / std::max(1, all.sure),
        all.hints, all.wrongHints, 100.0 * all.offList / std::max(1, all.runs),
        times[times.size() / 2], times.back(), hintTimes[hintTimes.size() / 2], hintTimes.back());
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: vekkura_solver_eval [--why] [--phases] [--jobs N] [--missing M] "
                 "[--commonness C] SOURCE.vkd SIZE COUNT SEED\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Flags f;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool valued = a == "--jobs" || a == "--missing" || a == "--commonness";
        if (valued && i + 1 == argc) return usage();
        if (a == "--why") f.why = true;
        else if (a == "--phases") f.phases = true;
        else if (a == "--jobs") f.jobs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--missing") f.model.missing = std::atof(argv[++i]);
        else if (a == "--commonness") f.model.commonness = std::atof(argv[++i]);
        else args.push_back(a);
    }
    if (args.size() != 4) return usage();
    const std::string source = args[0];
    const int size = std::atoi(args[1].c_str()), count = std::atoi(args[2].c_str());
    const unsigned seed0 = unsigned(std::strtoul(args[3].c_str(), nullptr, 10));
    solver::Dictionary list, words;
    if (!loadList(VEKKURA_DICTIONARY, list) || !loadList(source, words)) {
        std::fprintf(stderr, "cannot read the word lists\n");
        return 2;
    }
    const auto puzzles = puzzlesOf(source, words, list, size, count, seed0);
    if (f.jobs == 0) return 0;
    std::vector<Outcome> out(puzzles.size());
    onThreads(f.jobs, puzzles.size(), [&](std::size_t i) {
        if (puzzles[i]) out[i] = evaluate(*puzzles[i], list, f);
    });
    return report(out, size, source, seed0) ? 0 : 1;
}
