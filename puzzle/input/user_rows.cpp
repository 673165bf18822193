/*
 * Copies the user's grid cell by cell into the table, shifted down by kUserRowBase rows.
 */
#include "puzzle/input/user_rows.h"

namespace vekkura {

void copyUserRows(const TextGrid& GrdUsr, TextGrid& GrdTbl) {
    for (int c = 0; c < kUsrCols; ++c)
        for (int r = 0; r < kUsrRows; ++r)
            GrdTbl.setCell(c, r + kUserRowBase, Text(GrdUsr.cell(c, r)));
}

}  // namespace vekkura
