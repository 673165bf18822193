// ナンクロ puzzles built from a word list: a grid of crossing words, each distinct kana numbered,
// and as few given characters as keep the solution unique under that list.
//
// Two kinds of grid:
// - sparse: about one black square in five, never two side by side, runs of 2 to 6 cells; some
//   runs may be strings that are no words (offDictionaryShare). The solver's first figures.
// - magazine: as dense as a magazine's (62–70 % white cells, runs of 2 to 7 kana, 40 to 60
//   numbers, 1 to 3 givens), filled from a word source that is not the program's list, so that
//   some runs are missing from the list as in a real puzzle; the givens make the answer unique
//   under the source.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/memory_document.h"
#include "solver/search/search.h"
#include "solver/words/dictionary.h"

namespace vekkura::bench {

struct GeneratedPuzzle {
    int cols = 0, rows = 0;
    std::vector<int> number;  // per cell, row by row; 0 for a black square
    std::array<solver::Kana, solver::kMaxNumber + 1> answer{};  // each number's kana
    std::vector<int> givens;             // numbers whose character is given; unique when `unique`
    std::vector<int> fewerGivens;        // the givens before the last one: more than one solution
    std::vector<int> offDictionaryRuns;  // runs (as findRuns numbers them) whose word is not listed
    bool unique = false;
    int numbers() const;
    double whiteShare() const;
};

enum class GridKind { Sparse, Magazine };

struct GeneratorOptions {
    int size = 13;  // columns and rows
    GridKind kind = GridKind::Sparse;
    double offDictionaryShare = 0;  // share of runs filled with strings that are not words
    unsigned seed = 1;
    int commonWords = 6000;  // the fill uses the most common words of each length
    // A safety limit for the whole puzzle: the work itself is bounded by counts, so that a seed
    // makes the same puzzle on any machine unless this runs out first.
    double seconds = 60;
    // The list whose missing words offDictionaryRuns counts; the word source itself when null.
    const solver::Dictionary* programList = nullptr;
};

// Nullopt when no grid could be filled and given within the limits.
std::optional<GeneratedPuzzle> generatePuzzle(const solver::Dictionary& words,
                                              const GeneratorOptions& o);

// A magazine-like black pattern of n × n cells (true = black): every white cell in a run of 2 or
// more, runs of at most 7, the white cells joined, no 2 × 2 block of black, and a black share of
// 30 to 38 %. Empty when none was found in a few hundred draws.
std::vector<bool> magazineBlacks(int n, unsigned seed);

// The puzzle in a document as 読込 would leave it: counts, numbers, the standard table, the givens.
void loadPuzzle(MemoryDocument& doc, const GeneratedPuzzle& p, const std::vector<int>& givens);
void writePuzzle(const std::string& path, const GeneratedPuzzle& p, const std::vector<int>& givens);
// The same puzzle with every number's character: its answer, in the same file format.
void writeAnswer(const std::string& path, const GeneratedPuzzle& p);

}  // namespace vekkura::bench
