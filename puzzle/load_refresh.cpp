/*
 * Rebuilds the display after a load, then redraws the table once the user rows are copied.
 */
#include "puzzle/load_refresh.h"

#include "puzzle/selection.h"
#include "puzzle/input/user_rows.h"

namespace vekkura {

void refreshAfterLoad(Board& b) {
    refreshDisplay(b);
    copyUserRows(b.GrdUsr, b.GrdTbl);
    redrawTable(b.GrdTbl);
}

}  // namespace vekkura
