// The window seen through the interfaces of the file commands and the placement settings.
#pragma once

#include "file_commands.h"
#include "puzzle_document.h"
#include "window_placement.h"

class QWidget;

namespace vekkura {
class TForm1;
namespace ui {
class Prompter;
}

// The counts' fields, the grids and the state, for reading and writing puzzle files.
class FormDocument : public PuzzleDocument {
public:
    explicit FormDocument(TForm1& form) : form_(form) {}
    Text rowCntText() const override;
    Text colCntText() const override;
    void setRowCntText(const Text& t) override;
    void setColCntText(const Text& t) override;
    Board& board() override;
    const Board& board() const override;

private:
    TForm1& form_;
};

// The window's outer bounds: frame and title bar included.
class FormPlacement : public PlacedWindow {
public:
    explicit FormPlacement(QWidget& window) : window_(window) {}
    int top() const override;
    int left() const override;
    int height() const override;
    int width() const override;
    void setTop(int v) override;
    void setLeft(int v) override;
    void setHeight(int v) override;
    void setWidth(int v) override;

private:
    QWidget& window_;
};

// The file dialogs, the caption and the close question.
class FormFileUi : public FileCommandUi {
public:
    FormFileUi(QWidget& window, ui::Prompter& prompter) : window_(window), prompter_(prompter) {}
    std::optional<std::string> runSaveDialog(const DialogSetup& setup) override;
    std::optional<std::string> runOpenDialog(const DialogSetup& setup) override;
    void setCaption(const std::string& utf8) override;
    CloseAnswer askSaveBeforeClose() override;

private:
    std::optional<std::string> runDialog(bool save, const DialogSetup& setup);
    QWidget& window_;
    ui::Prompter& prompter_;
};

}  // namespace vekkura
