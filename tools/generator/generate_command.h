// generate_puzzles: magazine-like ナンクロ puzzles (or the sparse ones of the first benchmarks)
// written as .VKR files, each with its answer beside it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vekkura::bench {

// Where the named word sources and the program's list are (the build tree's share/vekkura).
struct GeneratorPaths {
    std::string sourcesDir;   // juman.vkd, edict.vkd
    std::string programList;  // words.vkd
};

// The word sources by name, the first to tune on, the second held out to measure on.
inline const char* const kTuningSource = "juman";
inline const char* const kHeldOutSource = "edict";

// The file a puzzle is written to: SOURCE_SIZExSIZE_SEED.VKR (the seed in 6 digits or more),
// so that puzzles of other seeds, sizes or sources never overwrite each other.
std::string puzzleFileName(const std::string& source, int size, unsigned seed);

// The command line without the program's name; returns the exit code: 0 when every puzzle asked
// for was written, 1 when some were not, 2 for a wrong command line or a list that cannot be read.
int generatePuzzlesCommand(const std::vector<std::string>& args, const GeneratorPaths& paths,
                           std::ostream& out, std::ostream& err);

}  // namespace vekkura::bench
