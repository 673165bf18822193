// The tests' small pictures of known content (tests/import/pictures), drawn by the same renderer
// as the benchmark's, each with its contents (.txt) and givens (.givens).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pictures/render/page_picture.h"
#include "tools/pictures/render/puzzle_picture.h"

namespace vekkura::bench {

// The bytes into `path`, its folder (grids/, pages/, photos/, …) made when missing.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The givens of a picture, a line "number kana" each.
void writeGivens(const std::string& path, const std::vector<Given>& givens);

// The tests' pictures into `dir`, in its folders by kind; the pages in the typefaces of
// `fontsDir`.
int pictures(const std::string& dir, const std::string& fontsDir);

}  // namespace vekkura::bench
