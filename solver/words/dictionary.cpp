/*
 * Stores words by length, the codes of one length end to end in byLength_ and one commonness per
 * word at the same place in common_. Whatever changes one list must change the other alike, and
 * total_ with them. serialize() and deserialize() turn this into bytes and back, while
 * addUserWords() merges a text of words in front of those already held, using a hash set over
 * places in the flat lists to drop repeats.
 */
#include "solver/words/dictionary.h"

#include <algorithm>
#include <functional>

namespace vekkura::solver {

namespace {

constexpr std::string_view kMagic("VKDIC2\n\0", 8);

// Lowest byte first, whatever the machine's own order: 258 is written as 2, 1, 0, 0.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

bool getU32(std::string_view bytes, std::size_t& at, std::uint32_t& v) {
    // `at` must not be past the end, or the subtraction would wrap; callers move it only over
    // bytes they have checked.
    if (bytes.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
}

bool validCode(Kana k) { return k >= 1 && k <= alphabetSize(); }

}  // namespace

// Codes are stored as given and repeats are kept, though deserialize() refuses a code outside 1 to
// alphabetSize().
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

const Kana* Dictionary::words(int length) const {
    if (length < 0 || length >= int(byLength_.size())) return nullptr;
    return byLength_[length].data();
}

std::size_t Dictionary::count(int length) const {
    if (length <= 0 || length >= int(byLength_.size())) return 0;
    // Twelve codes of length 3 are 4 words; the test above also keeps a length of 0 from dividing.
    return byLength_[length].size() / length;
}

// The order is the magic, the greatest length, a count for each length from 0, all the codes by
// length, then all the commonness values by length. deserialize() reads in the same order.
std::string Dictionary::serialize() const {
    std::string out(kMagic);
    const int maxLen = std::max(maxLength(), 0);
    putU32(out, std::uint32_t(maxLen));
    for (int L = 0; L <= maxLen; ++L) putU32(out, std::uint32_t(count(L)));
    for (int L = 1; L <= maxLen; ++L)
        out.append(reinterpret_cast<const char*>(byLength_[L].data()), byLength_[L].size());
    for (int L = 1; L <= maxLen; ++L)
        out.append(reinterpret_cast<const char*>(common_[L].data()), common_[L].size());
    return out;
}

// The dictionary is emptied first and the new one is built aside, so a failure at any step leaves
// it empty, not half filled.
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
        const std::size_t n = std::size_t(counts[L]) * L;
        // The bytes left are compared before anything is copied, so a count larger than the data
        // fails here. Words of length 1 are refused, as in add().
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
    // Bytes left over mean the counts do not describe the data, so that fails too.
    if (at != bytes.size()) return false;
    *this = std::move(d);
    return true;
}

namespace {

// Words of one length, each known by its place in a flat list of codes; open addressing over
// those places, so that repeats are found in linear time with no piece of memory per word.
class WordSet {
public:
    // The list is held by reference and may grow between inserts, but it must outlive the set and
    // keep the words already inserted at their places.
    WordSet(const std::vector<Kana>& list, int length) : list_(list), length_(length) {}

    // Adds the list's word `i`; false when an equal word is in the set already.
    bool insert(std::uint32_t i) {
        // At most half the slots are ever used, so a probe always meets a free one and ends. The
        // first insert makes 16 slots; with 8 words in, the next makes 32.
        if ((used_ + 1) * 2 > slots_.size()) grow();
        if (!place(i)) return false;
        ++used_;
        return true;
    }
    // The place of the word equal to `w`, or -1.
    long long find(const Kana* w) const {
        // With no slots, mask() would wrap to the largest value and the probe would read outside
        // the vector.
        if (slots_.empty()) return -1;
        for (std::size_t at = hashOf(w) & mask();; at = (at + 1) & mask()) {
            if (slots_[at] == 0) return -1;
            if (std::equal(w, w + length_, wordAt(slots_[at] - 1))) return slots_[at] - 1;
        }
    }

private:
    const Kana* wordAt(std::uint32_t i) const {
        return list_.data() + std::size_t(i) * std::size_t(length_);
    }
    std::size_t hashOf(const Kana* w) const {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(w), std::size_t(length_)));
    }
    // Works as a remainder only because the size is a power of two: 16, then doubled.
    std::size_t mask() const { return slots_.size() - 1; }
    // Slots hold a place + 1; 0 is a free slot.
    bool place(std::uint32_t i) {
        const Kana* w = wordAt(i);
        for (std::size_t at = hashOf(w) & mask();; at = (at + 1) & mask()) {
            if (slots_[at] == 0) {
                slots_[at] = i + 1;
                return true;
            }
            if (std::equal(w, w + length_, wordAt(slots_[at] - 1))) return false;
        }
    }
    void grow() {
        std::vector<std::uint32_t> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(16, old.size() * 2), 0);
        // A word's slot depends on the mask, so each is placed afresh; the old words all differ,
        // so none is refused.
        for (std::uint32_t s : old)
            if (s) place(s - 1);
    }

    const std::vector<Kana>& list_;
    int length_;
    std::vector<std::uint32_t> slots_;
    std::size_t used_ = 0;
};

}  // namespace

// Returns how many different words the text gave, those the list already held included.
int Dictionary::addUserWords(std::string_view text) {
    // The user's words by length, in the file's order, each kept once.
    std::vector<std::vector<Kana>> mine(kMaxLength + 1);
    std::vector<WordSet> seen;
    seen.reserve(kMaxLength + 1);
    for (int L = 0; L <= kMaxLength; ++L) seen.emplace_back(mine[L], L);
    Kana word[kMaxLength];
    std::size_t added = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);  // a byte-order mark
        const int L = wordFromUtf8(line, word, kMaxLength);
        if (L < 2) continue;
        std::vector<Kana>& list = mine[L];
        // The word goes into the list before the test because the set reads it from there; a
        // repeat is cut off again. With 9 codes of length 3, the new word's place is 2.
        list.insert(list.end(), word, word + L);
        if (seen[L].insert(std::uint32_t(list.size() / L - 1))) ++added;
        else list.resize(list.size() - L);
    }
    if (added == 0) return 0;

    // Each length: the user's words in front, then the old words that are not among them; a
    // user's word that the list holds keeps the list's commonness when that is the larger.
    std::size_t longest = 0;
    for (std::size_t L = 2; L < mine.size(); ++L)
        if (!mine[L].empty()) longest = L;
    if (byLength_.size() <= longest) {
        byLength_.resize(longest + 1);
        common_.resize(longest + 1);
    }
    for (std::size_t L = 2; L <= longest; ++L) {
        if (mine[L].empty()) continue;
        std::vector<Kana>& old = byLength_[L];
        std::vector<Commonness>& oldCommon = common_[L];
        std::vector<Commonness> common(mine[L].size() / L, kUserCommonness);
        std::size_t kept = 0;  // old words kept, moved to the front of `old`
        // `i` counts codes and `k` words. `kept` never passes `k`, so moving a word forward only
        // overwrites places already dealt with.
        for (std::size_t i = 0, k = 0; i < old.size(); i += L, ++k) {
            if (const long long u = seen[L].find(old.data() + i); u >= 0) {
                common[std::size_t(u)] = std::max(common[std::size_t(u)], oldCommon[k]);
                continue;
            }
            if (kept != k) {
                std::copy(old.begin() + i, old.begin() + i + L, old.begin() + kept * L);
                oldCommon[kept] = oldCommon[k];
            }
            ++kept;
        }
        // Takes off the old words dropped as repeats, since `added` counts them below: 5 old words
        // and 3 of the user's, 2 of them shared, give 5 - 2 + 3 = 6.
        total_ -= old.size() / L - kept;
        std::vector<Kana> merged = std::move(mine[L]);  // `seen[L]` is not asked again
        merged.insert(merged.end(), old.begin(), old.begin() + kept * L);
        old = std::move(merged);
        // Joined in the same order as the codes, so each value stays with its word.
        common.insert(common.end(), oldCommon.begin(), oldCommon.begin() + kept);
        oldCommon = std::move(common);
    }
    total_ += added;
    return int(added);
}

}  // namespace vekkura::solver
