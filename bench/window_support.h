// Shared set-up for the benchmarks of the window: a shown main window that answers no box, and a
// full-size puzzle typed into it.
#pragma once

#include <QApplication>

#include <optional>
#include <string>

#include "app/widgets/desktop/prompter.h"
#include "app/widgets/spin_edit.h"
#include "app/widgets/string_grid.h"
#include "app/window/form_controls.h"

namespace vekkura::bench {

inline constexpr int kSide = 999;

// Answers nothing: the benchmarks never raise a box.
class SilentPrompter : public ui::Prompter {
public:
    ui::BoxButton messageBox(ui::BoxIcon, const QString&, const QString&,
                             const QList<ui::BoxButton>& buttons) override {
        return buttons.front();
    }
    std::optional<QString> fileDialog(const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
};

struct ShownForm {
    SilentPrompter prompter;
    TForm1 form{prompter};
    FormControls& controls = controlsOf(form);
    ShownForm() {
        form.setSettingsPath("/dev/null/none");
        form.show();
        form.resize(800, 600);
        QApplication::processEvents();
    }
    ~ShownForm() {
        form.state.Saved = true;
        form.hide();
    }
};

// kSide x kSide cells, every one a number 1 to 99; with `runLength`, every (runLength + 1)th
// column and row black, so that the runs are that long, as in a puzzle.
inline void fillNumbers(TForm1& form, int runLength = 0) {
    const FormControls& controls = controlsOf(form);
    controls.RowCnt->setText(std::to_string(kSide));
    controls.ColCnt->setText(std::to_string(kSide));
    TextGrid& num = controls.GrdNum->texts();
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide; ++r) {
            const bool black =
                runLength > 0 && (c % (runLength + 1) == runLength || r % (runLength + 1) == runLength);
            num.setCell(c, r, black ? std::string() : std::to_string((c * 7 + r * 13) % 99 + 1));
        }
}

}  // namespace vekkura::bench
