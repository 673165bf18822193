// ナンクロ puzzles built from the word list: a grid of crossing words like a magazine's, each
// distinct kana numbered, and as few given characters as keep the solution unique under the list.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "files/memory_document.h"
#include "solver/dictionary.h"
#include "solver/search.h"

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
};

struct GeneratorOptions {
    int size = 13;                  // columns and rows
    double offDictionaryShare = 0;  // share of runs filled with strings that are not words
    unsigned seed = 1;
    int commonWords = 6000;  // the fill uses the most common words of each length
    double seconds = 30;     // for the whole puzzle
};

// Nullopt when no grid could be filled and given in time.
std::optional<GeneratedPuzzle> generatePuzzle(const solver::Dictionary& dict,
                                              const GeneratorOptions& o);

// The puzzle in a document as 読込 would leave it: counts, numbers, the standard table, the givens.
void loadPuzzle(MemoryDocument& doc, const GeneratedPuzzle& p, const std::vector<int>& givens);
void writePuzzle(const std::string& path, const GeneratedPuzzle& p, const std::vector<int>& givens);

}  // namespace vekkura::bench
