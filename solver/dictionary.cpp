/*
 * Keeps the words of each length as one flat array of codes with a parallel array of commonness,
 * and moves them to and from a compact byte form. loadDictionary takes the first candidate file
 * that deserialize accepts, then addUserWords rebuilds the lists with the user's words in front.
 * Since a word is known by its index within its length, indices taken before addUserWords no
 * longer hold after it.
 */
#include "solver/dictionary.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

namespace vekkura::solver {

namespace {

// The explicit length keeps the closing zero byte, which a plain C string would cut off.
constexpr std::string_view kMagic("VKDIC2\n\0", 8);

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// Needs at <= bytes.size(), or the unsigned subtraction wraps round. On failure neither at nor v
// changes.
bool getU32(std::string_view bytes, std::size_t& at, std::uint32_t& v) {
    if (bytes.size() - at < 4) return false;
    v = 0;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended over the
    // higher ones.
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
}

bool validCode(Kana k) { return k >= 1 && k <= alphabetSize(); }

}  // namespace

// Both arrays must grow together: common_[L][i] belongs to the codes from i * L on. For length 3,
// word 2 has codes 6 to 8.
bool Dictionary::add(const std::vector<Kana>& word, Commonness commonness) {
    const int L = int(word.size());
    if (L < 2 || L > kMaxLength) return false;
    if (int(byLength_.size()) <= L) {
        byLength_.resize(L + 1);
        common_.resize(L + 1);
    }
    byLength_[L].insert(byLength_[L].end(), word.begin(), word.end());
    common_[L].push_back(commonness);
    ++total_;
    return true;
}

// Null for a length beyond the lists, so ask count first.
const Kana* Dictionary::words(int length) const {
    if (length < 0 || length >= int(byLength_.size())) return nullptr;
    return byLength_[length].data();
}

std::size_t Dictionary::count(int length) const {
    // Length 0 is turned away here, before it could become a divisor.
    if (length <= 0 || length >= int(byLength_.size())) return 0;
    return byLength_[length].size() / length;
}

std::string Dictionary::serialize() const {
    std::string out(kMagic);
    // An empty dictionary has maxLength() -1; it is written as longest length 0 with a single
    // count of 0.
    const int maxLen = std::max(maxLength(), 0);
    putU32(out, std::uint32_t(maxLen));
    for (int L = 0; L <= maxLen; ++L) putU32(out, std::uint32_t(count(L)));
    for (int L = 1; L <= maxLen; ++L)
        out.append(reinterpret_cast<const char*>(byLength_[L].data()), byLength_[L].size());
    for (int L = 1; L <= maxLen; ++L)
        out.append(reinterpret_cast<const char*>(common_[L].data()), common_[L].size());
    return out;
}

// Reads into a local dictionary and moves it in only after the last check, so a failure at any
// point leaves this one empty.
bool Dictionary::deserialize(std::string_view bytes) {
    *this = Dictionary();
    if (bytes.substr(0, kMagic.size()) != kMagic) return false;
    std::size_t at = kMagic.size();
    std::uint32_t maxLen = 0;
    if (!getU32(bytes, at, maxLen) || maxLen > kMaxLength) return false;
    std::vector<std::uint32_t> counts(maxLen + 1);
    for (auto& c : counts)
        if (!getU32(bytes, at, c)) return false;
    Dictionary d;
    d.byLength_.resize(maxLen + 1);
    d.common_.resize(maxLen + 1);
    for (std::uint32_t L = 1; L <= maxLen; ++L) {
        // The stored count is in words, the size in bytes: 5 words of length 3 take 15.
        const std::size_t n = std::size_t(counts[L]) * L;
        // The size is checked before the copy, and a list of words of one kana is refused, as add
        // refuses them.
        if (bytes.size() - at < n || (L < 2 && n)) return false;
        d.byLength_[L].assign(bytes.begin() + at, bytes.begin() + at + n);
        for (Kana k : d.byLength_[L])
            if (!validCode(k)) return false;
        at += n;
        d.total_ += counts[L];
    }
    for (std::uint32_t L = 1; L <= maxLen; ++L) {
        if (bytes.size() - at < counts[L]) return false;
        d.common_[L].assign(bytes.begin() + at, bytes.begin() + at + counts[L]);
        at += counts[L];
    }
    // Bytes left over mean the counts do not describe the data.
    if (at != bytes.size()) return false;
    *this = std::move(d);
    return true;
}

// Repeated words in the text count once, at their first place. The result also counts words the
// list already held, since those move to the front as well.
int Dictionary::addUserWords(std::string_view text) {
    std::vector<std::vector<Kana>> fresh;
    std::unordered_set<std::string> seen;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The rest must be cut off before any continue below, or a skipped line would be read for
        // ever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte-order mark
        std::optional<std::vector<Kana>> w = wordFromUtf8(line);
        if (!w || w->size() < 2 || w->size() > std::size_t(kMaxLength)) continue;
        if (!seen.insert(std::string(w->begin(), w->end())).second) continue;
        fresh.push_back(std::move(*w));
    }
    // With nothing to add, the lists are left untouched.
    if (fresh.empty()) return 0;

    // Rebuild each length with the user's words in front and the old words after them; a user's
    // word that the list holds keeps the list's commonness when that is the larger.
    std::vector<std::vector<Kana>> old = std::move(byLength_);
    std::vector<std::vector<Commonness>> oldCommon = std::move(common_);
    byLength_.clear();
    common_.clear();
    total_ = 0;
    for (const auto& w : fresh) add(w);
    // Only the user's words are in at this point, so the total is their number.
    const int added = int(total_);
    for (std::size_t L = 2; L < old.size(); ++L) {
        if (byLength_.size() <= L) {
            byLength_.resize(L + 1);
            common_.resize(L + 1);
        }
        // Places stay valid during the merge, because old words are only appended behind the
        // user's.
        std::unordered_map<std::string, std::size_t> users;  // word -> its place among the user's
        const auto& mine = byLength_[L];
        for (std::size_t i = 0; i < mine.size(); i += L)
            users.emplace(std::string(mine.begin() + i, mine.begin() + i + L), i / L);
        for (std::size_t i = 0, k = 0; i < old[L].size(); i += L, ++k) {
            if (!users.empty()) {
                // With user words A, B and old words B, C the result is A, B, C: B keeps its place
                // in front and takes the larger commonness of its two entries.
                const auto u = users.find(std::string(old[L].begin() + i, old[L].begin() + i + L));
                if (u != users.end()) {
                    common_[L][u->second] = std::max(common_[L][u->second], oldCommon[L][k]);
                    continue;
                }
            }
            byLength_[L].insert(byLength_[L].end(), old[L].begin() + i, old[L].begin() + i + L);
            common_[L].push_back(oldCommon[L][k]);
            ++total_;
        }
    }
    return added;
}

// Leaves out as it was when the file cannot be opened; an empty file gives an empty string and
// true.
bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::vector<std::string> dictionaryCandidates(const std::string& programDir,
                                              const std::string& installDataDir) {
    std::vector<std::string> out;
    if (!programDir.empty()) out.push_back(programDir + "/../share/vekkura/words.vkd");
    if (!installDataDir.empty()) out.push_back(installDataDir + "/vekkura/words.vkd");
    return out;
}

// An empty variable counts as unset. With neither set the path is empty, which loadDictionary
// takes as no user words.
std::string userWordsPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/vekkura/words.txt";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/vekkura/words.txt";
    return {};
}

// A candidate that cannot be read or parsed gives way to the next. The result tells of the
// candidates alone: it can be false while d holds the user's words.
bool loadDictionary(Dictionary& d, const std::vector<std::string>& candidates,
                    const std::string& userWords) {
    bool found = false;
    std::string bytes;
    for (const std::string& path : candidates)
        if (readWholeFile(path, bytes) && d.deserialize(bytes)) {
            found = true;
            break;
        }
    if (!userWords.empty() && readWholeFile(userWords, bytes)) d.addUserWords(bytes);
    return found;
}

}  // namespace vekkura::solver
