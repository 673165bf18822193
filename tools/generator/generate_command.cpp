/*
 * Takes the puzzle generator from command-line arguments to files on disk. Either form of the
 * arguments becomes one Request; the word lists are then read and the output folders made before
 * any generating starts. Seeds are tried in batches, one thread a seed, but the calling thread
 * does all the writing and reporting, in seed order. The exit code is 2 for a wrong command line,
 * an unreadable list or a failed write, 1 for fewer puzzles than asked for, and 0 otherwise.
 */
#include "tools/generator/generate_command.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>

#include "core/errors.h"
#include "files/io/posix_file.h"
#include "tools/generator/generator.h"

namespace vekkura::bench {

namespace {

constexpr const char* kUsage =
    "usage: generate_puzzles [--source juman|edict|WORDS.vkd] [--size N] [--seed S]\n"
    "                        [--sparse [--off-list SHARE]] [--jobs N] [--verbose] OUTDIR COUNT\n"
    "       generate_puzzles WORDS.vkd OUTDIR COUNT [SIZE [OFF_LIST_SHARE [SEED]]]\n"
    "Writes COUNT puzzles to OUTDIR as SOURCE_SIZExSIZE_SEED.VKR, each with its answer in\n"
    "OUTDIR/answers/, from seed S on (1 unless given; a seed that makes none is passed over).\n"
    "Magazine-like grids (the default) are filled from a word source that is not the program's\n"
    "list: juman (the default, to tune on) or edict (held out, to measure on). --sparse makes the\n"
    "sparse grids of the first benchmarks from the program's list, SHARE of their runs strings\n"
    "that are no words. --jobs makes N puzzles at a time (the same files as one at a time);\n"
    "--verbose lists the words of the runs off the program's list.\n";

// The word sources are larger than the program's list; none comes near this.
constexpr std::size_t kMaxListBytes = std::size_t{1} << 30;

// An AppError on the way and a deserialize that returns false look the same to the caller, which
// names the path in its own message.
bool readList(const std::string& path, solver::Dictionary& d) {
    try {
        return d.deserialize(readWholeFile(path, kMaxListBytes));
    } catch (const AppError&) {
        return false;
    }
}

// Parses the whole of s as a number from lo to hi. "12x" fails because stod stops after 2 of 3
// characters, an empty string because stod throws, and NaN because both comparisons are false.
// Fractions pass, so callers that want an integer cut them off. v may be overwritten even when the
// result is false.
bool number(const std::string& s, double lo, double hi, double& v) {
    try {
        std::size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size() && v >= lo && v <= hi;
    } catch (const std::exception&) {
        return false;
    }
}

// What the command line asks for.
struct Request {
    // The kind set in here also decides which lists are read and how the files are named.
    GeneratorOptions options;
    bool positional = false;  // the first form, WORDS.vkd OUTDIR COUNT …
    std::string listPath;     // the words the grids are filled from
    std::string dir;
    // From 1 to 100000: int(count) puzzles are wanted, and up to twice count seeds are tried for
    // them.
    double count = 0;
    // Seeds tried at once, 1 to 64; the positional form leaves it at 1.
    int jobs = 1;
    bool verbose = false;
};

// The first form: WORDS.vkd OUTDIR COUNT [SIZE [OFF_LIST_SHARE [SEED]]], sparse grids. False for
// a wrong value or too many arguments.
bool readPositional(const std::vector<std::string>& args, Request& q,
                    std::vector<std::string>& rest) {
    GeneratorOptions& o = q.options;
    bool bad = false;
    double v = 0;
    o.kind = GridKind::Sparse;
    // args must not be empty; readCommandLine picks this form only after looking at the first
    // argument.
    q.listPath = args[0];
    // Takes at most OUTDIR and COUNT. With fewer arguments rest comes out short, and
    // readCommandLine rejects it by its size.
    rest.assign(args.begin() + 1, args.begin() + std::min<std::size_t>(args.size(), 3));
    if (args.size() > 3) bad |= !number(args[3], 3, 60, v), o.size = int(v);
    if (args.size() > 4) bad |= !number(args[4], 0, 1, v), o.offDictionaryShare = v;
    if (args.size() > 5) bad |= !number(args[5], 0, 4e9, v), o.seed = unsigned(v);
    bad |= args.size() > 6;
    return !bad;
}

// The second form: options, then OUTDIR COUNT. False for an unknown option or a wrong value.
bool readOptions(const std::vector<std::string>& args, const GeneratorPaths& paths, Request& q,
                 std::vector<std::string>& rest) {
    GeneratorOptions& o = q.options;
    std::string source = kTuningSource;
    bool bad = false;
    double v = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but stands last matches none of the value branches and
        // falls through to the "--" test, which refuses it.
        const bool hasValue = i + 1 < args.size();
        if (a == "--sparse") {
            o.kind = GridKind::Sparse;
        } else if (a == "--verbose") {
            q.verbose = true;
        } else if (a == "--jobs" && hasValue) {
            bad |= !number(args[++i], 1, 64, v);
            q.jobs = int(v);
        } else if (a == "--source" && hasValue) {
            source = args[++i];
        } else if (a == "--size" && hasValue) {
            bad |= !number(args[++i], 3, 60, v);
            o.size = int(v);
        } else if (a == "--seed" && hasValue) {
            bad |= !number(args[++i], 0, 4e9, v);
            o.seed = unsigned(v);
        } else if (a == "--off-list" && hasValue) {
            bad |= !number(args[++i], 0, 1, v);
            o.offDictionaryShare = v;
        } else if (a.rfind("--", 0) == 0) {
            bad = true;
        } else {
            // OUTDIR and COUNT may stand before, between or after the options; only their own
            // order counts.
            rest.push_back(a);
        }
    }
    // Settled after the loop so that the order of --sparse and --source does not matter. Sparse
    // grids take the program's list whatever the source; a known name becomes a file in
    // sourcesDir, such as juman.vkd; anything else is taken as a path.
    if (o.kind == GridKind::Sparse) q.listPath = paths.programList;
    else if (source == kTuningSource || source == kHeldOutSource)
        q.listPath = paths.sourcesDir + "/" + source + ".vkd";
    else q.listPath = source;
    return !bad;
}

// Nullopt for a wrong command line.
std::optional<Request> readCommandLine(const std::vector<std::string>& args,
                                       const GeneratorPaths& paths) {
    Request q;
    q.options.kind = GridKind::Magazine;
    // A first argument such as lists/my.vkd selects the positional form. One that starts with "--"
    // never does, even if it ends in .vkd.
    q.positional = !args.empty() && args[0].size() > 4 &&
                   args[0].compare(args[0].size() - 4, 4, ".vkd") == 0 &&
                   args[0].rfind("--", 0) != 0;
    std::vector<std::string> rest;
    const bool good =
        q.positional ? readPositional(args, q, rest) : readOptions(args, paths, q, rest);
    // Both forms leave exactly OUTDIR and COUNT in rest, so the count is checked here once for
    // both.
    if (!good || rest.size() != 2 || !number(rest[1], 1, 100000, q.count)) return std::nullopt;
    q.dir = rest[0];
    return q;
}

// The puzzles of `seeds`, each made on a thread of its own.
std::map<unsigned, std::optional<GeneratedPuzzle>> generateBatch(const std::vector<unsigned>& seeds,
                                                                 const solver::Dictionary& words,
                                                                 const GeneratorOptions& o) {
    // Sized before the threads start, so each thread writes to its own element and no lock is
    // needed; the vector must not grow while they run.
    std::vector<std::optional<GeneratedPuzzle>> results(seeds.size());
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < seeds.size(); ++k)
        threads.emplace_back([&, k] {
            // Each thread changes the seed in its own copy of the options; k is captured by value
            // because the loop goes on changing it.
            GeneratorOptions mine = o;
            mine.seed = seeds[k];
            results[k] = generatePuzzle(words, mine);
        });
    // All threads must have ended before results is read, and before the locals they refer to go
    // out of scope.
    for (auto& t : threads) t.join();
    std::map<unsigned, std::optional<GeneratedPuzzle>> batch;
    for (std::size_t k = 0; k < seeds.size(); ++k) batch[seeds[k]] = std::move(results[k]);
    return batch;
}

// The puzzle's line of the report, with the words off the program's list when `verbose`;
// returns the puzzle's count of runs.
std::size_t reportPuzzle(std::ostream& out, const std::string& file, const GeneratedPuzzle& p,
                         bool verbose) {
    // The runs are not taken from the puzzle itself but worked out from a board it is loaded into;
    // offDictionaryRuns holds indices into that list of runs.
    MemoryDocument doc;
    loadPuzzle(doc, p, {});
    const solver::Problem problem = solver::makeProblem(doc.board());
    const std::size_t r = problem.runs.size();
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s: %.0f %% white, %zu runs, %d numbers, %zu given, %zu runs off the "
                  "program's list\n",
                  file.c_str(), 100 * p.whiteShare(), r, p.numbers(), p.givens.size(),
                  p.offDictionaryRuns.size());
    out << line;
    if (verbose) {
        out << "  off the list:";
        for (int k : p.offDictionaryRuns) {
            // A run holds numbers, not kana; the answer gives the kana for each number.
            std::string w;
            for (int num : problem.runs[std::size_t(k)].numbers)
                w += solver::utf8OfKana(p.answer[num]);
            out << " " << w;
        }
        out << "\n";
    }
    out.flush();
    return r;
}

// Makes and writes the puzzles asked for, each with its answer, and reports them; returns the
// command's exit code.
int writePuzzles(const Request& q, const std::string& name, const solver::Dictionary& words,
                 std::ostream& out, std::ostream& err) {
    const GeneratorOptions& o = q.options;
    const double count = q.count;
    int made = 0;
    long runs = 0, offList = 0;
    const unsigned first = o.seed;
    // A seed that makes nothing is passed over, up to as many again as were asked for. Seeds are
    // tried `jobs` at a time, and written in their order, so the files do not depend on `jobs`.
    std::map<unsigned, std::optional<GeneratedPuzzle>> batch;
    // With count 3 and first seed 10, seeds 10 to 15 are tried at most, and the loop ends early at
    // the third puzzle.
    for (unsigned seed = first; made < int(count) && seed - first < unsigned(2 * count); ++seed) {
        // The batch is used up before the next one replaces it. With 4 jobs, seeds 10 to 13 are
        // made together, then 14 and 15, the inner loop stopping at the same limit as the outer
        // one. Puzzles beyond the count asked for are dropped unwritten.
        if (!batch.count(seed)) {
            std::vector<unsigned> seeds;
            for (unsigned s = seed; s < seed + unsigned(q.jobs) && s - first < unsigned(2 * count);
                 ++s)
                seeds.push_back(s);
            batch = generateBatch(seeds, words, o);
        }
        // Refers into batch, so it must not be used once the next batch has been assigned.
        const std::optional<GeneratedPuzzle>& p = batch[seed];
        if (!p) {
            err << "seed " << seed << ": no puzzle within the limits\n";
            continue;
        }
        const std::string file = puzzleFileName(name, o.size, seed);
        try {
            writePuzzle(q.dir + "/" + file, *p, p->givens);
            writeAnswer(q.dir + "/answers/" + file, *p);
        } catch (const AppError&) {
            // A failed write ends the whole command, unlike a seed without a puzzle; files already
            // written stay, and no total is printed.
            err << "generate_puzzles: cannot write " << q.dir << "/" << file << "\n";
            return 2;
        }
        runs += long(reportPuzzle(out, file, *p, q.verbose));
        offList += long(p->offDictionaryRuns.size());
        ++made;
    }
    char line[160];
    // With no puzzle made there are no runs, and the share is given as 0 instead of dividing by
    // zero.
    std::snprintf(line, sizeof line,
                  "%d of %d puzzles; %.1f %% of their runs off the program's list\n", made,
                  int(count), runs ? 100.0 * double(offList) / double(runs) : 0.0);
    out << line;
    return made == int(count) ? 0 : 1;
}

}  // namespace

std::string puzzleFileName(const std::string& source, int size, unsigned seed) {
    char tail[64];
    // Source juman, size 15 and seed 42 give juman_15x15_000042.VKR; a seed of more than six
    // digits is written in full.
    std::snprintf(tail, sizeof tail, "_%dx%d_%06u.VKR", size, size, seed);
    return source + tail;
}
int generatePuzzlesCommand(const std::vector<std::string>& args, const GeneratorPaths& paths,
                           std::ostream& out, std::ostream& err) {
    std::optional<Request> q = readCommandLine(args, paths);
    if (!q) {
        err << kUsage;
        return 2;
    }
    // list lives here because the options keep only a pointer to it, which must stay good until
    // writePuzzles returns.
    solver::Dictionary words, list;
    if (!readList(q->listPath, words)) {
        err << "generate_puzzles: cannot read the word list " << q->listPath << "\n";
        return 2;
    }
    // Only magazine grids need the second list: their words come from another source, and the
    // program's list goes along in the options.
    if (q->options.kind == GridKind::Magazine) {
        if (!readList(paths.programList, list)) {
            err << "generate_puzzles: cannot read the program's list " << paths.programList << "\n";
            return 2;
        }
        q->options.programList = &list;
    }
    std::error_code ec;
    // Makes the output folder as well as answers inside it; folders that exist already are no
    // error.
    std::filesystem::create_directories(std::filesystem::path(q->dir) / "answers", ec);
    if (ec) {
        err << "generate_puzzles: cannot make " << q->dir << "/answers: " << ec.message() << "\n";
        return 2;
    }
    // Sparse grids asked for by option are named "sparse"; otherwise the list's file name without
    // its extension is used, so lists/juman.vkd gives "juman".
    const std::string name = q->options.kind == GridKind::Sparse && !q->positional
                                 ? std::string("sparse")
                                 : std::filesystem::path(q->listPath).stem().string();
    return writePuzzles(*q, name, words, out, err);
}

}  // namespace vekkura::bench
