// The generator's grids before any word goes in: where the black squares are and which runs of
// white cells that leaves. magazineBlacks (generator.h) draws the dense pattern.
#pragma once

#include <random>
#include <vector>

namespace vekkura::bench::generator {

// A run of two or more white cells across or down: its cells in reading order, each as r × n + c.
struct Slot {
    std::vector<int> cells;
    bool free = false;  // filled with whatever the crossings give: a string that is no word
};

// A sparse black pattern of n × n cells (true = black): runs of 2 to maxRun cells, no two black
// squares side by side, every white cell in a run of two or more.
std::vector<bool> sparseBlacks(int n, std::mt19937& rng, int maxRun);

// The runs of two or more white cells: the across runs row by row, then the down runs column by
// column.
std::vector<Slot> slotsOf(const std::vector<bool>& black, int n);

}  // namespace vekkura::bench::generator
