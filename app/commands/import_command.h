// vekkura --import PICTURE OUT.VKR, and the window's import: both run the helper program
// vekkura-import, which alone links the picture reader (OpenCV, Tesseract).
#pragma once

#include <QString>

#include <iosfwd>
#include <string>

#include "files/import_apply.h"

namespace vekkura {

// The helper beside the program (a build folder), else in ../libexec/vekkura (an install);
// empty when neither exists.
QString importHelperPath();
// Runs `path` as the helper from now on, wherever the program lies (the window tests).
void useImportHelper(const QString& path);

// Runs the helper on PICTURE and OUT with its output passed through; gives its exit code:
// 0 written, 1 no grid in the picture, 2 the picture unreadable or OUT not written (also when the
// helper is missing, with a message on `err`).
int importCommand(const QString& picture, const QString& out, std::ostream& err);

struct HelperAnswer {
    int code = 2;           // as importCommand's
    std::string message;    // UTF-8; what went wrong when code is not 0
    ImportedPuzzle puzzle;  // when code is 0
};

// Reads the picture through the helper, for the window. Waits for it (a few seconds at most).
HelperAnswer readPictureWithHelper(const QString& picture);

}  // namespace vekkura
