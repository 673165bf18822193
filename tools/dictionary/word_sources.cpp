#include "tools/dictionary/word_sources.h"

#include <iconv.h>
#include <marisa.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace vekkura::tools {

namespace {

using solver::Kana;

// The lines of a text, without their CR.
template <class F>
void forEachLine(std::string_view text, F&& f) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        f(line);
    }
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> f;
    for (;;) {
        const std::size_t comma = line.find(',');
        f.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return f;
        line.remove_prefix(comma + 1);
    }
}

// The folded reading as a key; empty when it is no word of 2 kana or more.
std::string foldedKey(std::string_view reading) {
    const auto w = solver::wordFromUtf8(reading);
    if (!w || w->size() < 2) return {};
    return std::string(w->begin(), w->end());
}

long toLong(std::string_view s) {
    return std::strtol(std::string(s).c_str(), nullptr, 10);
}

}  // namespace

std::string readSourceFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string eucJpToUtf8(std::string_view in) {
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == iconv_t(-1)) return {};
    std::string out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == std::size_t(-1)) {
            ++src;  // the line it is on then holds no kana word, or one byte short
            --srcLeft;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

std::vector<IpadicEntry> parseIpadicCsv(std::string_view utf8, bool baseFormsOnly) {
    std::vector<IpadicEntry> out;
    forEachLine(utf8, [&](std::string_view line) {
        const auto f = fields(line);
        // surface, left id, right id, cost, part of speech (4), conjugation (2), base, reading, …
        if (f.size() < 12) return;
        if (baseFormsOnly && f[9] != "基本形") return;
        out.push_back({std::string(f[11]), toLong(f[3]), f[5] == "固有名詞"});
    });
    return out;
}

std::vector<IpadicEntry> readIpadic(const std::string& dir) {
    std::vector<IpadicEntry> out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".csv") files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // the same list whatever order the folder gives
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const bool whole =
            name.rfind("Noun", 0) == 0 || name == "Adverb.csv" || name == "Interjection.csv";
        const bool baseOnly = name == "Verb.csv" || name == "Adj.csv";
        if (!whole && !baseOnly) continue;
        auto part = parseIpadicCsv(eucJpToUtf8(readSourceFile(path.string())), baseOnly);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::unordered_map<std::string, double> readKkcUnigrams(const std::string& index,
                                                        const std::string& unigrams) {
    marisa::Trie trie;
    try {
        trie.load(index.c_str());
    } catch (const marisa::Exception& e) {
        throw std::runtime_error(index + ": " + e.what());
    }
    const std::string records = readSourceFile(unigrams);
    constexpr std::size_t kRecord = 6;
    if (records.size() != trie.num_keys() * kRecord)
        throw std::runtime_error(unigrams + ": not one record for each key of " + index);
    // The model's costs are log10 probabilities quantised into 16 bits over 0 to -8.
    constexpr double kMinCost = -8.0;
    std::unordered_map<std::string, double> out;
    marisa::Agent agent;
    for (std::size_t id = 0; id < trie.num_keys(); ++id) {
        agent.set_query(id);
        trie.reverse_lookup(agent);
        const std::string_view key(agent.key().ptr(), agent.key().length());
        const std::size_t slash = key.find('/');
        if (slash == std::string_view::npos) continue;  // sentence marks, unknown words
        const std::string folded = foldedKey(key.substr(0, slash));
        if (folded.empty()) continue;
        const auto q = unsigned(static_cast<unsigned char>(records[id * kRecord])) |
                       unsigned(static_cast<unsigned char>(records[id * kRecord + 1])) << 8;
        out[folded] += std::pow(10.0, double(q) * kMinCost / 65535.0);
    }
    return out;
}

std::vector<SourceWord> listScores(const std::vector<IpadicEntry>& entries,
                                   const std::unordered_map<std::string, double>& frequency) {
    struct Reading {
        std::string utf8;
        long cost = 0;
        int common = 0;  // entries that are no name
    };
    std::map<std::string, Reading> readings;  // by folded key
    for (const IpadicEntry& e : entries) {
        const std::string key = foldedKey(e.reading);
        if (key.empty()) continue;
        auto [it, fresh] = readings.try_emplace(key, Reading{e.reading, e.cost, 0});
        if (!fresh && e.cost < it->second.cost) it->second.cost = e.cost;
        it->second.common += !e.proper;
    }
    // How IPAdic's cost goes with the model's figure, on the readings both know (least squares),
    // and the rarest figure the model keeps.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, rarest = 0;
    for (const auto& [key, r] : readings) {
        const auto f = frequency.find(key);
        if (f == frequency.end()) continue;
        const double x = double(r.cost), y = std::log10(f->second);
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        rarest = std::min(rarest, y);
    }
    const double slope = n > 1 && n * sxx != sx * sx ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0;
    const double intercept = n > 0 ? (sy - slope * sx) / n : -6.0;

    constexpr double kBelowTheModel = 0.5;  // decades below the rarest reading the model keeps
    constexpr double kNamesOnly = 2.0;      // decades off a reading that only names have
    constexpr double kPerSpelling = 0.2;    // decades per decade of the entries that are no name
    std::vector<SourceWord> out;
    out.reserve(readings.size());
    for (const auto& [key, r] : readings) {
        const auto f = frequency.find(key);
        double s = f != frequency.end()
                       ? std::log10(f->second)
                       : std::min(slope * double(r.cost) + intercept, rarest - kBelowTheModel);
        if (r.common == 0) s -= kNamesOnly;
        s += kPerSpelling * std::log10(1.0 + r.common);
        // IPAdic's cost breaks ties among readings the model does not tell apart.
        out.push_back({r.utf8, s - double(r.cost) * 1e-9});
    }
    return out;
}

std::vector<SourceWord> parseJuman(std::string_view utf8) {
    std::vector<SourceWord> out;
    forEachLine(utf8, [&](std::string_view line) {
        const auto f = fields(line);
        // surface, left id, right id, cost, part of speech (2), conjugation (2), base, reading, …
        if (f.size() < 10) return;
        const bool noun = f[4] == "名詞" &&
                          (f[5] == "普通名詞" || f[5] == "サ変名詞" || f[5] == "時相名詞");
        const bool plain = f[4] == "副詞" || f[4] == "感動詞";
        // Adjectives of the い kind only: the base form of a な adjective ends in だ.
        const bool base = (f[4] == "動詞" || (f[4] == "形容詞" && f[6].substr(0, 12) == "イ形容詞")) &&
                          f[7] == "基本形";
        if (!noun && !plain && !base) return;
        out.push_back({std::string(f[9]), -double(toLong(f[3])) / 1000.0});
    });
    return out;
}

std::vector<SourceWord> parseEdict(std::string_view utf8) {
    std::vector<SourceWord> out;
    forEachLine(utf8, [&](std::string_view line) {
        // "HEADWORD [READING] /(pos) gloss/…/(P)/" or "KANA /(pos) gloss/…/"
        if (line.find("/(P)/") == std::string_view::npos) return;
        const std::size_t space = line.find(' ');
        const std::size_t slash = line.find(" /");
        if (space == std::string_view::npos || slash == std::string_view::npos) return;
        std::string_view reading = line.substr(0, space);
        if (line.substr(space + 1, 1) == "[") {
            const std::size_t close = line.find(']', space);
            if (close == std::string_view::npos || close > slash) return;
            reading = line.substr(space + 2, close - space - 2);
        }
        // The first sense's parts of speech: nouns, verbs, adjectives, adverbs, pronouns and
        // interjections; phrases, particles, affixes, counters and conjunctions are left out.
        std::string_view pos = line.substr(slash + 2);
        if (pos.substr(0, 1) != "(") return;
        pos = pos.substr(1, pos.find(')') - 1);
        bool word = false;
        while (!pos.empty() && !word) {
            const std::string_view tag = pos.substr(0, pos.find(','));
            pos.remove_prefix(std::min(pos.size(), tag.size() + 1));
            for (std::string_view kind : {"n", "n-adv", "n-t", "adj-i", "adj-na", "adj-no", "adv",
                                          "adv-to", "pn", "int", "vs"})
                word |= tag == kind;
            word |= tag.substr(0, 1) == "v" && tag.substr(0, 2) != "vs";  // verbs: v1, v5k, …
        }
        if (!word) return;
        out.push_back({std::string(reading), 0.0});
    });
    return out;
}

solver::Dictionary rankedList(const std::vector<SourceWord>& words) {
    struct Ranked {
        double score;
        std::string key;
    };
    std::unordered_map<std::string, double> best;
    for (const SourceWord& w : words) {
        std::string key = foldedKey(w.reading);
        if (key.empty() || key.size() > std::size_t(solver::Dictionary::kMaxLength)) continue;
        auto [it, fresh] = best.try_emplace(std::move(key), w.score);
        if (!fresh) it->second = std::max(it->second, w.score);
    }
    std::vector<Ranked> ranked;
    ranked.reserve(best.size());
    for (auto& [key, score] : best) ranked.push_back({score, key});
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.score != b.score ? a.score > b.score : a.key < b.key;
    });
    solver::Dictionary d;
    for (const Ranked& r : ranked) {
        const double points = std::round(solver::Dictionary::kPointsPerDecade * (r.score + 10.0));
        const auto c = solver::Dictionary::Commonness(std::clamp(points, 1.0, 255.0));
        d.add(std::vector<Kana>(r.key.begin(), r.key.end()), c);
    }
    return d;
}

}  // namespace vekkura::tools
