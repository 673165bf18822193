// Shared set-up for the benchmarks: a full-size puzzle in memory.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/board.h"
#include "puzzle/char_table.h"
#include "core/stored_grid.h"

namespace vekkura::bench {

// A 999 x 999 puzzle with every cell a number 1 to 99, in the four grids a window has.
struct FullPuzzle {
    static constexpr int kSide = 999;
    StoredGrid num{kSide, kSide}, dsp{kSide, kSide}, tbl{5, 20}, usr{5, 5};
    PuzzleState state;
    Board board{num, dsp, tbl, usr, state};

    FullPuzzle() {
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r)
                num.setCell(c, r, std::to_string((c * 7 + r * 13) % 99 + 1));
        fillCharTable(tbl);
    }
};

// A user's words.txt of `lines` lines: katakana words of 2 to 9 kana (5.5 on average, so some
// 17.5 bytes a line), drawn from a fixed seed, nearly all distinct; every hundredth line repeats
// an earlier word and every fiftieth is no word at all.
inline std::string userWordsText(std::size_t lines) {
    std::string out;
    out.reserve(lines * 18);
    std::uint64_t x = 0x9E3779B97F4A7C15ULL;
    const auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    std::size_t lastWordStart = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t start = out.size();
        if (i % 100 == 99) {
            const std::size_t end = out.find('\n', lastWordStart);
            out.append(out, lastWordStart, end - lastWordStart + 1);
            continue;
        }
        if (i % 50 == 49) {
            out += "not a word\n";
            continue;
        }
        const int length = 2 + int(next() % 8);
        for (int k = 0; k < length; ++k) {
            // ァ (U+30A1) to ヶ (U+30F6): E3 82 A1 .. E3 83 B6
            const unsigned c = 0x30A1 + unsigned(next() % 86);
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        out += '\n';
        lastWordStart = start;
    }
    return out;
}

}  // namespace vekkura::bench
