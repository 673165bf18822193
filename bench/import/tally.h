// What the import benchmark counts of each picture read: grid size right, cells right, wrong
// cells flagged, cells flagged, givens read, seconds and the helper's memory; and the rows it
// prints of them.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/import/samples.h"
#include "import/picture_import.h"

namespace vekkura::bench {

struct Tally {
    long cells = 0, right = 0, wrong = 0, wrongFlagged = 0, flagged = 0;
    int pictures = 0, sizeRight = 0, givens = 0, givensRight = 0;
    std::vector<double> seconds;
    double memoryMb = 0;
    void add(const Tally& t) {
        cells += t.cells, right += t.right, wrong += t.wrong, wrongFlagged += t.wrongFlagged;
        flagged += t.flagged, pictures += t.pictures, sizeRight += t.sizeRight;
        givens += t.givens, givensRight += t.givensRight;
        seconds.insert(seconds.end(), t.seconds.begin(), t.seconds.end());
        memoryMb = std::max(memoryMb, t.memoryMb);
    }
};

double since(std::chrono::steady_clock::time_point t);
double pct(double a, double b);
double median(std::vector<double> v);

// --cut-only: a cell is right when its black-or-white call is.
extern bool blackOnly;
bool cellRight(int n, const import::ImportedCell& cell);

// The reading `r` of a picture against what it shows, into `t`.
void check(const Sample& s, const import::ImportResult& r, Tally& t);

// The peak resident memory of the import helper reading `file`, in MB; 0 when it cannot run.
double helperMemoryMb(const std::vector<std::uint8_t>& file, const std::string& ext);

// The grid cut without reading its digits: its size, and each cell's black-or-white call.
import::ImportResult cutOnly(const std::vector<std::uint8_t>& file);

// A row of the table: `label` and the tally's figures (the helper's memory with `memory`).
void printRow(const char* label, const Tally& t, bool memory);

}  // namespace vekkura::bench
