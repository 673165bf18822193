// A puzzle document held in memory, with the count fields' change effects; for tests, benchmarks
// and fuzzing, where there is no window.
#pragma once

#include "puzzle/board.h"
#include "files/puzzle_document.h"
#include "puzzle/puzzle_state.h"
#include "core/stored_grid.h"

namespace vekkura {

class MemoryDocument : public PuzzleDocument {
public:
    // The window's start: fields "10", grids 10 x 10, table 5 x 20, user grid 5 x 5.
    MemoryDocument();
    MemoryDocument(const MemoryDocument&) = delete;
    MemoryDocument& operator=(const MemoryDocument&) = delete;

    Text rowCntText() const override { return rowText_; }
    Text colCntText() const override { return colText_; }
    // As typing into the field: Saved := false, then, with every error dropped, the value in
    // plain decimal into the field and the counts of GrdNum and GrdDsp.
    void setRowCntText(const Text& t) override;
    void setColCntText(const Text& t) override;
    Board& board() override { return board_; }
    const Board& board() const override { return board_; }

    // How many times a field's text really changed; shows whether a load touched the fields.
    int fieldChanges() const { return fieldChanges_; }

    StoredGrid GrdNum{10, 10}, GrdDsp{10, 10}, GrdTbl{kTblCols, kTblRows},
        GrdUsr{kUsrCols, kUsrRows};
    PuzzleState state;

private:
    Text rowText_ = "10", colText_ = "10";
    int fieldChanges_ = 0;
    Board board_;
};

}  // namespace vekkura
