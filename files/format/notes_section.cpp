/*
 * Turns a FileNotes into the text kept behind a puzzle file's end mark, and back again. On a save,
 * notesOf collects the notes from the puzzle state and notesBytes prints them as lines of
 * blank-separated words. On a load, readNotes checks the first line, splits later ones with
 * wordsOf and passes their words to readLine, which stores the values that pass its checks;
 * applyNotes then moves the result into the state. Writer and reader share plainByte and kHeader,
 * so a change of line format has to be made on both sides.
 */
#include "files/format/notes_section.h"

#include <algorithm>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/notes/pencil.h"

namespace vekkura {

namespace {

constexpr std::string_view kHeader = "VEKKURA-NOTES";
constexpr int kVersion = 1;

bool plainByte(unsigned char b) { return b > 0x20 && b != '%' && b != 0x7F; }

// Blanks and line ends inside a value must not survive, since the reader splits at them: "a b"
// becomes "a%20b", and '%' itself becomes "%25".
std::string escaped(std::string_view v) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : v) {
        const auto b = static_cast<unsigned char>(ch);
        if (plainByte(b)) {
            out += ch;
            continue;
        }
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

std::optional<std::string> unescaped(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '%') {
            out += v[i];
            continue;
        }
        // Both digits must lie inside the word: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
        // "%41" passes and gives 'A'.
        if (i + 2 >= v.size()) return std::nullopt;
        const int hi = hexDigit(v[i + 1]), lo = hexDigit(v[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Plain decimal digits only, as the writer writes them, within [lo, hi].
std::optional<std::int64_t> decimal(std::string_view v, std::int64_t lo, std::int64_t hi) {
    // Eighteen digits stay below the 64-bit maximum, so the sum below cannot overflow.
    if (v.empty() || v.size() > 18) return std::nullopt;
    std::int64_t n = 0;
    for (const char ch : v) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

// A line's words, split at single blanks; empty when the line holds a byte no word may hold.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // Runs one step past the last byte so that the end closes the final word as a blank would.
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ' ') {
            if (!plainByte(static_cast<unsigned char>(line[i])) && line[i] != '%') return {};
            continue;
        }
        if (i == start) return {};  // two blanks, or one at an end
        words.push_back(line.substr(start, i - start));
        start = i + 1;
    }
    return words;
}

void readLine(const std::vector<std::string_view>& w, FileNotes& n) {
    const std::string_view key = w[0];
    if (key == "pencil" && w.size() == 3) {
        const auto num = decimal(w[1], 1, NumberTable::kSize);
        const auto text = unescaped(w[2]);
        // The length is checked after decoding: "%82%A0" is six characters but two bytes.
        if (num && text && !text->empty() && text->size() <= kCharBytes)
            n.pencil.set(static_cast<int>(*num), *text);
    } else if (key == "keyword" && w.size() == 4) {
        const auto col = decimal(w[2], 0, kMaxCount - 1), row = decimal(w[3], 0, kMaxCount - 1);
        if (w[1].size() == 1 && w[1][0] >= 'A' && w[1][0] < 'A' + KeywordCells::kLetters && col &&
            row)
            n.keyword.mark(w[1][0] - 'A', {static_cast<int>(*col), static_cast<int>(*row)});
    } else if (key == "time" && w.size() == 2) {
        if (const auto s = decimal(w[1], 0, kMaxNotesSeconds)) n.seconds = *s;
    } else if (key == "recovery-of" && w.size() == 2) {
        if (auto path = unescaped(w[1]); path && !path->empty()) n.recoveryOf = std::move(*path);
    } else if (key == "written" && w.size() == 2) {
        if (const auto s = decimal(w[1], 0, INT64_C(1) << 40)) n.writtenAt = *s;
    } else if (key == "mode" && w.size() == 2) {
        if (w[1] == "input" || w[1] == "answer") n.answerMode = w[1] == "answer";
    }
}

}  // namespace

std::string notesBytes(const FileNotes& n) {
    std::string out(1, kEndMark);
    const auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    line(std::string(kHeader) + " " + std::to_string(kVersion));
    for (int k = 1; k <= NumberTable::kSize; ++k)
        if (!n.pencil.at(k).empty())
            line("pencil " + std::to_string(k) + " " + escaped(n.pencil.at(k)));
    for (int letter = 0; letter < KeywordCells::kLetters; ++letter)
        if (const auto c = n.keyword.cell(letter))
            line("keyword " + std::string(1, letterName(letter)) + " " + std::to_string(c->col) +
                 " " + std::to_string(c->row));
    if (n.seconds) line("time " + std::to_string(*n.seconds));
    // An empty path would leave a blank at the line's end, which wordsOf refuses.
    if (n.recoveryOf && !n.recoveryOf->empty()) line("recovery-of " + escaped(*n.recoveryOf));
    if (n.writtenAt) line("written " + std::to_string(*n.writtenAt));
    if (n.answerMode) line(std::string("mode ") + (*n.answerMode ? "answer" : "input"));
    return out;
}

std::optional<FileNotes> readNotes(std::string_view bytes) {
    FileNotes notes;
    bool first = true;
    while (true) {
        // Only finished lines count: "time 1234" cut to "time 12" would otherwise pass as 12
        // seconds.
        const std::size_t end = bytes.find("\r\n");
        if (end == std::string_view::npos) break;  // what is left has no line end: cut off
        const std::vector<std::string_view> w = wordsOf(bytes.substr(0, end));
        bytes.remove_prefix(end + 2);
        if (first) {
            // A number that decimal refuses comes back as nullopt, which also compares unequal to
            // kVersion.
            if (w.size() != 2 || w[0] != kHeader || decimal(w[1], kVersion, kVersion) != kVersion)
                return std::nullopt;
            first = false;
            continue;
        }
        // readLine looks at w[0] at once, so a line without usable words must not reach it.
        if (!w.empty()) readLine(w, notes);
    }
    if (first) return std::nullopt;
    return notes;
}

std::optional<FileNotes> notesOf(const PuzzleState& s) {
    if (s.Pencil.empty() && s.Keyword.empty() && !s.Time.kept()) return std::nullopt;
    FileNotes n;
    n.pencil = s.Pencil;
    n.keyword = s.Keyword;
    // Capped at the limit readLine accepts; a larger number would be dropped on the next load, and
    // the time with it.
    n.seconds = std::min(s.Time.seconds(), kMaxNotesSeconds);
    return n;
}

void applyNotes(const std::optional<FileNotes>& notes, PuzzleState& s) {
    s.Pencil = notes ? notes->pencil : NumberTable{};
    s.Keyword = notes ? notes->keyword : KeywordCells{};
    // Needs the new pencil letters in place and NumTbl already loaded, which applyPuzzle sees to
    // by filling it before this call.
    settlePencils(s);
    const bool timed = notes && notes->seconds;
    // Without a time line the clock starts at 0 and not kept, so time alone does not make notesOf
    // add a section.
    s.Time.start(timed ? *notes->seconds : 0, timed);
}

}  // namespace vekkura
