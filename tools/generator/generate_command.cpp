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

bool readList(const std::string& path, solver::Dictionary& d) {
    try {
        return d.deserialize(readWholeFile(path, kMaxListBytes));
    } catch (const AppError&) {
        return false;
    }
}

bool number(const std::string& s, double lo, double hi, double& v) {
    try {
        std::size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size() && v >= lo && v <= hi;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string puzzleFileName(const std::string& source, int size, unsigned seed) {
    char tail[64];
    std::snprintf(tail, sizeof tail, "_%dx%d_%06u.VKR", size, size, seed);
    return source + tail;
}

int generatePuzzlesCommand(const std::vector<std::string>& args, const GeneratorPaths& paths,
                           std::ostream& out, std::ostream& err) {
    GeneratorOptions o;
    o.kind = GridKind::Magazine;
    std::string source = kTuningSource, listPath;
    std::vector<std::string> rest;
    bool bad = false, verbose = false;
    int jobs = 1;
    double v = 0;
    const bool positional = !args.empty() && args[0].size() > 4 &&
                            args[0].compare(args[0].size() - 4, 4, ".vkd") == 0 &&
                            args[0].rfind("--", 0) != 0;
    if (positional) {
        // The first form: WORDS.vkd OUTDIR COUNT [SIZE [OFF_LIST_SHARE [SEED]]], sparse grids.
        o.kind = GridKind::Sparse;
        listPath = args[0];
        rest.assign(args.begin() + 1, args.begin() + std::min<std::size_t>(args.size(), 3));
        if (args.size() > 3) bad |= !number(args[3], 3, 60, v), o.size = int(v);
        if (args.size() > 4) bad |= !number(args[4], 0, 1, v), o.offDictionaryShare = v;
        if (args.size() > 5) bad |= !number(args[5], 0, 4e9, v), o.seed = unsigned(v);
        bad |= args.size() > 6;
    } else {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            const bool hasValue = i + 1 < args.size();
            if (a == "--sparse") {
                o.kind = GridKind::Sparse;
            } else if (a == "--verbose") {
                verbose = true;
            } else if (a == "--jobs" && hasValue) {
                bad |= !number(args[++i], 1, 64, v);
                jobs = int(v);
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
                rest.push_back(a);
            }
        }
        if (o.kind == GridKind::Sparse) listPath = paths.programList;
        else if (source == kTuningSource || source == kHeldOutSource)
            listPath = paths.sourcesDir + "/" + source + ".vkd";
        else listPath = source;
    }
    double count = 0;
    if (bad || rest.size() != 2 || !number(rest[1], 1, 100000, count)) {
        err << kUsage;
        return 2;
    }
    const std::string dir = rest[0];

    solver::Dictionary words, list;
    if (!readList(listPath, words)) {
        err << "generate_puzzles: cannot read the word list " << listPath << "\n";
        return 2;
    }
    if (o.kind == GridKind::Magazine) {
        if (!readList(paths.programList, list)) {
            err << "generate_puzzles: cannot read the program's list " << paths.programList << "\n";
            return 2;
        }
        o.programList = &list;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(dir) / "answers", ec);
    if (ec) {
        err << "generate_puzzles: cannot make " << dir << "/answers: " << ec.message() << "\n";
        return 2;
    }
    const std::string name = o.kind == GridKind::Sparse && !positional
                                 ? std::string("sparse")
                                 : std::filesystem::path(listPath).stem().string();

    int made = 0;
    long runs = 0, offList = 0;
    const unsigned first = o.seed;
    // A seed that makes nothing is passed over, up to as many again as were asked for. Seeds are
    // tried `jobs` at a time, and written in their order, so the files do not depend on `jobs`.
    std::map<unsigned, std::optional<GeneratedPuzzle>> batch;
    for (unsigned seed = first; made < int(count) && seed - first < unsigned(2 * count); ++seed) {
        if (!batch.count(seed)) {
            batch.clear();
            std::vector<unsigned> seeds;
            for (unsigned s = seed; s < seed + unsigned(jobs) && s - first < unsigned(2 * count); ++s)
                seeds.push_back(s);
            std::vector<std::optional<GeneratedPuzzle>> results(seeds.size());
            std::vector<std::thread> threads;
            for (std::size_t k = 0; k < seeds.size(); ++k)
                threads.emplace_back([&, k] {
                    GeneratorOptions mine = o;
                    mine.seed = seeds[k];
                    results[k] = generatePuzzle(words, mine);
                });
            for (auto& t : threads) t.join();
            for (std::size_t k = 0; k < seeds.size(); ++k) batch[seeds[k]] = std::move(results[k]);
        }
        const std::optional<GeneratedPuzzle>& p = batch[seed];
        if (!p) {
            err << "seed " << seed << ": no puzzle within the limits\n";
            continue;
        }
        const std::string file = puzzleFileName(name, o.size, seed);
        try {
            writePuzzle(dir + "/" + file, *p, p->givens);
            writeAnswer(dir + "/answers/" + file, *p);
        } catch (const AppError&) {
            err << "generate_puzzles: cannot write " << dir << "/" << file << "\n";
            return 2;
        }
        MemoryDocument doc;
        loadPuzzle(doc, *p, {});
        const solver::Problem problem = solver::makeProblem(doc.board());
        const std::size_t r = problem.runs.size();
        runs += long(r);
        offList += long(p->offDictionaryRuns.size());
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s: %.0f %% white, %zu runs, %d numbers, %zu given, %zu runs off the "
                      "program's list\n",
                      file.c_str(), 100 * p->whiteShare(), r, p->numbers(), p->givens.size(),
                      p->offDictionaryRuns.size());
        out << line;
        if (verbose) {
            out << "  off the list:";
            for (int k : p->offDictionaryRuns) {
                std::string w;
                for (int num : problem.runs[std::size_t(k)].numbers)
                    w += solver::utf8OfKana(p->answer[num]);
                out << " " << w;
            }
            out << "\n";
        }
        out.flush();
        ++made;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%d of %d puzzles; %.1f %% of their runs off the program's list\n",
                  made, int(count), runs ? 100.0 * double(offList) / double(runs) : 0.0);
    out << line;
    return made == int(count) ? 0 : 1;
}

}  // namespace vekkura::bench
