#include "load_refresh.h"

#include "selection.h"
#include "user_rows.h"

namespace vekkura {

void refreshAfterLoad(Board& b) {
    refreshDisplay(b);
    copyUserRows(b.GrdUsr, b.GrdTbl);
    redrawTable(b.GrdTbl);
}

}  // namespace vekkura
