// Pencil letters: tentative characters given to numbers apart from the answer table, made real
// or dropped all at once.
#pragma once

#include "puzzle/board.h"

namespace vekkura {

// Shift+click on a table cell: the first 2 bytes of GrdTbl's current cell pencilled in for the
// number at GrdDsp's current cell. Saved := false; the character is taken from every number that
// holds it, pencilled or real, and the number's real character, if it has one, becomes its
// pencil letter's place. An empty table cell takes the number's pencil letter away (its real
// character stays). On a black square nothing changes but Saved. Then SelNum, the display and
// the table are refreshed as after a table click.
// Throws ConvertError / RangeError when that number text is no integer or not in 1 to 100;
// nothing but Saved has changed then.
void pencilCharacter(Board& b);

// 確定: every pencil letter becomes its number's real character. 消去: every pencil letter is
// dropped. Both: Saved := false, the display and the table refreshed; false (and nothing done)
// when there was no pencil letter.
bool confirmPencils(Board& b);
bool erasePencils(Board& b);

// Brings the pencil letters in line after NumTbl changed (a table click, 解く, a load): a number
// with a real character keeps no pencil letter, a character that some number holds for real is
// no pencil letter, and of two numbers pencilled with the same character the lower keeps it.
// True when a pencil letter went.
bool settlePencils(PuzzleState& s);

}  // namespace vekkura
