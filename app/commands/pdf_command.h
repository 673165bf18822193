// vekkura --pdf IN.VKR OUT.PDF: the puzzle's printed page as a PDF file, without a window.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/commands/command_line.h"
#include "puzzle/layout/page_layout.h"

namespace vekkura {

// --paper A4|B5 and --kana all|table|none (the kana in the grid and the table, in the table
// only, or nowhere), the first of each when not given.
std::vector<BatchOption> pdfCommandOptions();
PageOptions pdfOptions(const BatchOptions& options);

// Reads IN as 読込 would, lays out its page as 印刷… does, its file's name as the title, and
// puts the PDF into OUT at once (see replaceFile). Exit code 0, or 2 when IN cannot be read as
// a puzzle or OUT cannot be written (the window's error message on `err`). Needs a
// QGuiApplication for the fonts.
int pdfCommand(const std::string& in, const std::string& out, const PageOptions& options,
               std::ostream& out_, std::ostream& err);

}  // namespace vekkura
