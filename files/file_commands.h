// The save, load and close commands' logic; the window supplies the dialogs and shows the file's name.
#pragma once

#include <optional>
#include <string>

#include "files/io/paths.h"
#include "files/puzzle_document.h"

namespace vekkura {

// Paths are the system's own bytes (UTF-8 here), kept whole.
struct DialogSetup {
    std::string fileName = "*.VKR";
    std::string initialDir;  // empty: the dialog's own choice
};

enum class CloseAnswer { Yes, No, Cancel };
// What the unsaved work is asked about: the window closing, or another puzzle being loaded over it.
enum class SaveQuestion { BeforeClose, BeforeLoad };

class FileCommandUi {
public:
    virtual ~FileCommandUi() = default;
    // The chosen full path, or nullopt when the user cancelled.
    virtual std::optional<std::string> runSaveDialog(const DialogSetup&) = 0;
    virtual std::optional<std::string> runOpenDialog(const DialogSetup&) = 0;
    // The name part of the file now named CurFile, the system's own bytes; the window puts it in
    // its caption.
    virtual void showFileName(const std::string& name) = 0;
    // Whether to save the unsaved work first, with はい / いいえ / キャンセル: before closing
    // "終了前にファイルを保存しますか？", before loading a question of its own.
    virtual CloseAnswer askToSave(SaveQuestion) = 0;
};

// Both dialogs start from CurFile: its name in its folder; the defaults while it is empty.
DialogSetup prepareDialog(const std::string& curFile);

// Saving: the save dialog, then the puzzle written to the file chosen. False when the dialog was
// cancelled, nothing changed then. Otherwise CurFile and the window's caption name the chosen
// file before it is written; Saved becomes true only once it has been written. Writing errors
// propagate with Saved unchanged.
bool FileSave(PuzzleDocument& doc, FileCommandUi& ui);

// Ctrl+S: the puzzle written to CurFile without a dialog, by the same writer as a save; with
// no CurFile yet, FileSave. True once written (Saved := true); false when that dialog was
// cancelled. Writing errors propagate with Saved unchanged.
bool quickSave(PuzzleDocument& doc, FileCommandUi& ui);

// Loading: with unsaved changes, first the close question (はい saves, and a cancelled save
// ends the command; いいえ goes on; キャンセル ends it with nothing changed); then the open
// dialog, and a confirmed one loads the file (loadFile). The refresh after loading runs whether
// the dialog was confirmed or cancelled, but not after an error. Errors of the save propagate.
void loadCommand(PuzzleDocument& doc, FileCommandUi& ui);

// What loadCommand does once its dialog has confirmed `path`; a file named at start-up comes
// here. The whole file is read and checked first (also that the refresh after loading can
// convert its numbers); only then do CurFile and the caption name it and do its values go in.
// On any error nothing has changed.
void loadFile(PuzzleDocument& doc, FileCommandUi& ui, const std::string& path);

// The question before unsaved changes are left, on closing and before a load: true when the
// close may go ahead. Errors of a save started here propagate, and the window then stays open.
bool closePrompt(PuzzleDocument& doc, FileCommandUi& ui);

}  // namespace vekkura
