/*
 * Copies a five by five block of cells, shifted by kUserRowBase rows.
 */
#include "puzzle/user_rows.h"

namespace vekkura {

void copyUserRows(const TextGrid& GrdUsr, TextGrid& GrdTbl) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r) GrdTbl.setCell(c, r + kUserRowBase, GrdUsr.cell(c, r));
}

}  // namespace vekkura
