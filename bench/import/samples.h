// The import benchmark's pictures: the kinds measured with their goals, and each picture drawn
// from a seed of its own (a page scanned or photographed) or read back from a folder --save wrote.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "tools/pictures/render/page_picture.h"
#include "tools/pictures/render/phone_photo.h"
#include "tools/pictures/render/typeface_pool.h"

namespace vekkura::bench {

enum class Source { Grid, Scan, Photo };

struct Kind {
    const char* name;
    Source source;
    double dpi;       // scans
    bool closeUp;     // photos
    int scale;        // photos: 2 for 48 megapixels
    int share;        // the kind's pictures, per 10 of the count
    double cellGoal;  // percent
    // Spoils the style drawn at random, for the kinds that stress one thing.
    void (*adjust)(PhotoStyle&, std::mt19937&);
};

extern const Kind kKinds[9];
constexpr double kSizeGoal = 99.0, kFlaggedGoal = 98.0, kAskedGoal = 5.0, kGivensGoal = 95.0;
constexpr double kSeconds12 = 1.0, kSeconds48 = 1.5, kMemoryGoalMb = 300;
// The photos whose helper's memory is measured, and those read again at full resolution.
constexpr int kMemorySamples = 4, kFullSamples = 10;

// One picture to read, with what it shows.
struct Sample {
    std::string group, face, package;
    NumberPlace place = NumberPlace::TopLeft;
    PrintedGrid grid;
    std::vector<Given> givens;
    std::vector<std::uint8_t> file;
    std::string ext;
    cv::Size size;
};

// `count` pictures of a kind drawn on `threads` threads, the first from `seed`.
std::vector<Sample> drawAll(const Kind& k, int count, const TypefacePool& faces,
                            const std::vector<std::string>& groups, int threads, int seed);

// The pictures of a kind that --save wrote into `dir`, with what they show.
std::vector<Sample> readSaved(const Kind& k, const std::string& dir);

// A picture as --save writes it: `name` with its extension, its contents (.txt), givens
// (.givens) and what it was drawn in (.info).
void saveSample(const Sample& s, const std::string& name);

}  // namespace vekkura::bench
