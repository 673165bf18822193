// Builds a word list in the compact form the program loads (tools/dictionary/word_sources.h):
//   build_dictionary OUT.vkd ipadic IPADIC_DIR KKC_MODEL_DIR   the program's list
//   build_dictionary OUT.vkd juman JUMAN_DIR                   the generator's tuning source
//   build_dictionary OUT.vkd edict EDICT_FILE                  the generator's held-out source
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/dictionary/word_sources.h"

// Each source is reduced to scored readings, which rankedList folds, ranks and packs into one
// dictionary. The exit status is 2 for a wrong command line and 1 for a failure while reading,
// building or writing.
int main(int argc, char** argv) {
    using namespace vekkura::tools;
    const std::string kind = argc > 2 ? argv[2] : "";
    // argc counts the program name, so ipadic with its two inputs needs 5 and the other kinds need
    // 4.
    if (!((kind == "ipadic" && argc == 5) || ((kind == "juman" || kind == "edict") && argc == 4))) {
        std::fprintf(stderr,
                     "usage: %s OUT.vkd ipadic IPADIC_DIR KKC_MODEL_DIR\n"
                     "       %s OUT.vkd juman JUMAN_DIR\n"
                     "       %s OUT.vkd edict EDICT_FILE\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    try {
        std::vector<SourceWord> words;
        if (kind == "ipadic") {
            const std::vector<IpadicEntry> entries = readIpadic(argv[3]);
            if (entries.empty()) throw std::runtime_error(std::string("no IPAdic CSV files in ") + argv[3]);
            const std::string model = argv[4];
            words = listScores(entries,
                               readKkcUnigrams(model + "/data.1gram.index", model + "/data.1gram"));
        } else if (kind == "juman") {
            words = parseJuman(readSourceFile(std::string(argv[3]) + "/ContentW.csv"));
        } else {
            // EDICT is converted from EUC-JP first, since the parser compares UTF-8 text; the
            // JUMAN file is parsed as it is read.
            words = parseEdict(eucJpToUtf8(readSourceFile(argv[3])));
        }
        const vekkura::solver::Dictionary dict = rankedList(words);
        // Checked before the output is opened, because opening truncates it: a failed build leaves
        // an earlier list untouched.
        if (dict.empty()) throw std::runtime_error("no words");
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        const std::string bytes = dict.serialize();
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
        // The first count is taken before folding, so ネコ and ねこ are two readings but one word.
        std::printf("%s: %zu readings, %zu words\n", kind.c_str(), words.size(), dict.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
