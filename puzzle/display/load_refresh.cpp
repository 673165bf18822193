/*
 * Brings both views up to date after a load, the display before the table.
 */
#include "puzzle/display/load_refresh.h"

#include "puzzle/display/selection.h"
#include "puzzle/input/user_rows.h"

namespace vekkura {

void refreshAfterLoad(Board& b) {
    refreshDisplay(b);
    copyUserRows(b.GrdUsr, b.GrdTbl);
    redrawTable(b.GrdTbl);
}

}  // namespace vekkura
