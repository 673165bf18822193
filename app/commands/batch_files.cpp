/*
 * Runs a throwing step and turns an AppError into a message line and a false result, so that a
 * command can carry on to its exit code.
 */
#include "app/commands/batch_files.h"

#include <ostream>

#include "app/texts/ui_texts.h"
#include "core/cp932.h"
#include "core/errors.h"
#include "files/format/puzzle_file.h"
#include "puzzle/char_table.h"
#include "puzzle/display/load_refresh.h"

namespace vekkura {

namespace {

bool reported(const std::function<void()>& step, std::ostream& err) {
    try {
        step();
        return true;
    } catch (const AppError& e) {
        // Only AppError is handled; any other exception goes through to the caller.
        err << cp932::toUtf8(e.message()) << texts::kReportEnd << '\n';
        return false;
    }
}

}  // namespace

bool readPuzzleAsLoad(const std::string& path, MemoryDocument& doc, std::ostream& err) {
    fillCharTable(doc.GrdTbl);
    return reported(
        [&] {
        readPuzzleFile(path, doc);
        refreshAfterLoad(doc.board());
        },
        err);
}

bool writeReported(const std::function<void()>& write, std::ostream& err) {
    return reported(write, err);
}

}  // namespace vekkura
