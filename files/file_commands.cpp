#include "files/file_commands.h"

#include "puzzle/display/load_refresh.h"
#include "files/format/puzzle_file.h"

namespace vekkura {

DialogSetup prepareDialog(const std::string& curFile) {
    DialogSetup setup;
    if (!curFile.empty()) {
        setup.fileName = namePart(curFile);
        setup.initialDir = folderPart(curFile);
    }
    return setup;
}

bool FileSave(PuzzleDocument& doc, FileCommandUi& ui) {
    PuzzleState& state = doc.board().state;
    const auto path = ui.runSaveDialog(prepareDialog(state.CurFile));
    if (!path) return false;
    state.CurFile = *path;
    ui.showFileName(namePart(state.CurFile));
    writePuzzleFile(state.CurFile, doc);
    state.Saved = true;
    return true;
}

bool quickSave(PuzzleDocument& doc, FileCommandUi& ui) {
    PuzzleState& state = doc.board().state;
    if (state.CurFile.empty()) return FileSave(doc, ui);
    writePuzzleFile(state.CurFile, doc);
    state.Saved = true;
    return true;
}

namespace {

// True when the command may go on: nothing unsaved, the work saved, or the user declined to save.
bool offerSave(PuzzleDocument& doc, FileCommandUi& ui, SaveQuestion question) {
    if (doc.board().state.Saved) return true;
    switch (ui.askToSave(question)) {
    case CloseAnswer::Yes: return FileSave(doc, ui);
    case CloseAnswer::No: return true;
    case CloseAnswer::Cancel: return false;
    }
    return false;
}

}  // namespace

void loadCommand(PuzzleDocument& doc, FileCommandUi& ui) {
    PuzzleState& state = doc.board().state;
    // Unsaved work is offered a save first, as on closing; a cancel keeps everything.
    if (!offerSave(doc, ui, SaveQuestion::BeforeLoad)) return;
    if (const auto path = ui.runOpenDialog(prepareDialog(state.CurFile))) {
        loadFile(doc, ui, *path);
        return;
    }
    refreshAfterLoad(doc.board());
}

void loadFile(PuzzleDocument& doc, FileCommandUi& ui, const std::string& path) {
    // The whole file is read and checked before anything changes: a file that cannot be loaded
    // leaves the puzzle, CurFile, the caption and Saved as they were.
    const PuzzleValues values = readPuzzleFileValues(path);
    checkRefreshAfterLoad(values, doc);
    PuzzleState& state = doc.board().state;
    state.CurFile = path;
    ui.showFileName(namePart(state.CurFile));
    applyPuzzle(values, doc);
    refreshAfterLoad(doc.board());
}

bool closePrompt(PuzzleDocument& doc, FileCommandUi& ui) {
    return offerSave(doc, ui, SaveQuestion::BeforeClose);
}

}  // namespace vekkura
