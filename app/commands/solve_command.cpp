/*
 * Solves a puzzle file from the command line: the board read becomes a solver problem, the search
 * runs on it within the given seconds, and the kana found go back into the same document, which is
 * then written out. A partial result is written as well and gives exit code 1.
 */
#include "app/commands/solve_command.h"

#include <cstdio>
#include <ostream>

#include "app/commands/batch_files.h"
#include "app/texts/ui_texts.h"
#include "files/memory_document.h"
#include "files/format/puzzle_file.h"
#include "puzzle/char_table.h"
#include "puzzle/display/load_refresh.h"
#include "puzzle/notes/pencil.h"
#include "solver/search/search.h"

namespace vekkura {

int solveCommand(const std::string& in, const std::string& outPath, const WordList& list,
                 std::ostream& out, std::ostream& err, double seconds) {
    MemoryDocument doc;
    if (!readPuzzleAsLoad(in, doc, err)) return 2;

    const solver::Dictionary none;
    const solver::Problem problem = solver::makeProblem(doc.board());
    for (const std::string& note : list.notes) err << note << '\n';
    // When this is null, the search runs with the empty dictionary instead.
    const solver::Dictionary* words = list.usable();
    solver::SolveOptions options;
    options.seconds = seconds;
    const solver::SolveResult r = solver::solve(problem, words ? *words : none, options);

    solver::assignKana(doc.state.NumTbl, problem, solver::foundBeyondGiven(problem, r));
    settlePencils(doc.state);  // a number solved keeps no pencil letter
    // Must follow the two steps above, so that OUT holds the kana found and the settled pencils.
    // When writing fails, no figures are printed.
    if (!writeReported([&] { writePuzzleFile(outPath, doc); }, err)) return 2;

    char line[200];
    std::snprintf(line, sizeof line, texts::kSolveFigures, r.assigned, r.numbers, r.runsFitted,
                  int(problem.runs.size()), int(r.unknownRuns.size()), r.seconds);
    out << line << '\n';
    return r.complete() ? 0 : 1;
}

}  // namespace vekkura
