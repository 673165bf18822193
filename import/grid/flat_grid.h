// The grid found straightened into one flat picture with each cell's box and the paper's
// brightness around each cell: as a whole by its border, or cell by cell where a page's curl
// bows its lines. Private to import/grid/.
#pragma once

#include "import/grid/grid_find.h"
#include "import/grid/grid_geometry.h"
#include "import/grid/lattice.h"

namespace vekkura::import::gridfind {

// The lattice's grid straightened into `grid` (its flat picture, boxes, paper and toFlat), its
// cells cut at most `mostCell` pixels wide; `grid`'s counts are the lattice's.
void flatten(const Pyramid& pyr, const Lattice& chosen, double mostCell, FoundGrid& grid);

}  // namespace vekkura::import::gridfind
