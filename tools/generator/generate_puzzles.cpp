// Writes generated ナンクロ puzzles as .VKR files:
//   generate_puzzles WORDS.vkd OUTDIR COUNT [SIZE [OFF_DICTIONARY_SHARE [SEED]]]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/errors.h"
#include "files/posix_file.h"
#include "tools/generator/generator.h"

int main(int argc, char** argv) {
    using namespace vekkura;
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s WORDS.vkd OUTDIR COUNT [SIZE [OFF_DICTIONARY_SHARE [SEED]]]\n",
                     argv[0]);
        return 2;
    }
    solver::Dictionary dict;
    std::string why = "damaged";
    try {
        if (dict.deserialize(readWholeFile(argv[1], std::size_t{1} << 30))) why.clear();
    } catch (const AppError& e) {
        why = e.what();
    }
    if (!why.empty()) {
        std::fprintf(stderr, "%s: cannot read the word list %s: %s\n", argv[0], argv[1],
                     why.c_str());
        return 1;
    }
    const int count = std::atoi(argv[3]);
    bench::GeneratorOptions o;
    if (argc > 4) o.size = std::atoi(argv[4]);
    if (argc > 5) o.offDictionaryShare = std::atof(argv[5]);
    unsigned seed = argc > 6 ? unsigned(std::atoi(argv[6])) : 1;
    for (int i = 0; i < count; ++i) {
        o.seed = seed + unsigned(i);
        const auto p = bench::generatePuzzle(dict, o);
        if (!p) {
            std::fprintf(stderr, "puzzle %d: nothing generated in time\n", i);
            continue;
        }
        char name[64];
        std::snprintf(name, sizeof name, "/nanakuro_%dx%d_%03d.VKR", o.size, o.size, i);
        bench::writePuzzle(argv[2] + std::string(name), *p, p->givens);
        std::printf("%s: %d numbers, %zu givens, %zu runs off the list\n", name + 1, p->numbers(),
                    p->givens.size(), p->offDictionaryRuns.size());
    }
    return 0;
}
