// Builds the program's word list from IPAdic's CSV files (EUC-JP): the readings of nouns of every
// kind, adverbs, interjections and the base forms of verbs and adjectives, most common first
// (IPAdic's cost: lower is more common), written in the compact form the program loads.
//   build_dictionary OUT.vkd IPADIC_DIR
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "solver/dictionary.h"

namespace {

using vekkura::solver::Dictionary;
using vekkura::solver::Kana;

std::string eucToUtf8(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == iconv_t(-1)) return {};
    std::string out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == std::size_t(-1)) {
            // An unconvertible byte: skip it, the line it is on is then dropped by its reading.
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> f;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = line.find(',', at);
        f.push_back(line.substr(at, comma - at));
        if (comma == std::string::npos) return f;
        at = comma + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.vkd IPADIC_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    std::map<std::string, long> cost;  // reading -> lowest cost
    int files = 0;
    for (const auto& entry : fs::directory_iterator(argv[2])) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".csv") continue;
        const bool whole =
            name.rfind("Noun", 0) == 0 || name == "Adverb.csv" || name == "Interjection.csv";
        const bool baseOnly = name == "Verb.csv" || name == "Adj.csv";
        if (!whole && !baseOnly) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text = eucToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
        ++files;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<std::string> f = fields(line);
            if (f.size() < 12) continue;
            if (baseOnly && f[9] != "基本形") continue;
            const long c = std::strtol(f[3].c_str(), nullptr, 10);
            auto [it, fresh] = cost.emplace(f[11], c);
            if (!fresh) it->second = std::min(it->second, c);
        }
    }
    if (files == 0) {
        std::fprintf(stderr, "%s: no IPAdic CSV files in %s\n", argv[0], argv[2]);
        return 1;
    }

    std::vector<std::pair<long, std::string>> ranked;
    for (const auto& [reading, c] : cost) ranked.emplace_back(c, reading);
    std::sort(ranked.begin(), ranked.end());

    Dictionary dict;
    std::unordered_set<std::string> seen;  // folded words: ッ and ツ are one kana in a puzzle
    for (const auto& [c, reading] : ranked) {
        const auto word = vekkura::solver::wordFromUtf8(reading);
        if (!word || word->size() < 2 || word->size() > std::size_t(Dictionary::kMaxLength))
            continue;
        if (!seen.insert(std::string(word->begin(), word->end())).second) continue;
        dict.add(*word);
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    const std::string bytes = dict.serialize();
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    std::printf("%zu readings, %zu words\n", cost.size(), dict.size());
    return 0;
}
