// The window seen through the interfaces of the file commands and the placement settings.
#pragma once

#include <optional>

#include <QMargins>

#include "files/file_commands.h"
#include "files/puzzle_document.h"
#include "files/settings/window_placement.h"

class QWidget;

namespace vekkura {
namespace ui {
class Prompter;
class SpinEdit;
}  // namespace ui

// The counts' fields, the grids and the state, for reading and writing puzzle files.
class FormDocument : public PuzzleDocument {
public:
    FormDocument(ui::SpinEdit& rowCnt, ui::SpinEdit& colCnt, Board& board)
        : rowCnt_(rowCnt), colCnt_(colCnt), board_(board) {}
    Text rowCntText() const override;
    Text colCntText() const override;
    void setRowCntText(const Text& t) override;
    void setColCntText(const Text& t) override;
    Board& board() override;
    const Board& board() const override;

private:
    ui::SpinEdit& rowCnt_;
    ui::SpinEdit& colCnt_;
    Board& board_;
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
    std::optional<ScreenArea> availableArea(int left, int top) const override;

    // The window manager frames a new window only after it is shown, so bounds set before then
    // were applied to the client area. Call on moves and resizes: once the frame is there, the
    // bounds are applied again, so that the window neither creeps nor grows from run to run.
    void frameMayBeKnown();
    // The frame's extents reach the window as a property change, which brings no event when the
    // bounds stay the same: from the show on, look for the frame again now and then, for a while.
    void watchForFrame(int checksLeft = kFrameChecks);
    // Bounds wait to be applied again and the frame has come.
    bool frameArrived() const { return waitsForFrame() && framed(); }
    // A stored top without a left, or the other way round, waits for the window manager to
    // place the window; painted without a frame, there is none, and it is applied then.
    bool loneCoordinateWaits() const;
    void applyLoneCoordinate();

private:
    static constexpr int kFrameCheckMs = 50;
    static constexpr int kFrameChecks = 400;  // 20 s: a loaded machine may take that long
    enum class FrameState { None, Building, Known };
    struct Frame {
        FrameState state;
        QMargins margins;  // zero unless known
    };
    Frame frame() const;
    void moveTo(int left, int top);  // the frame's top left corner
    // A value set before the window had its frame; kept for the frame.
    void keepEarly(std::optional<int>& slot, int value);
    bool framed() const;
    bool waitsForFrame() const { return earlyTop_ || earlyLeft_ || earlyHeight_ || earlyWidth_; }

    QWidget& window_;
    std::optional<int> earlyTop_, earlyLeft_, earlyHeight_, earlyWidth_;
};

// The file dialogs, the caption with the file's name and the close question.
class FormFileUi : public FileCommandUi {
public:
    FormFileUi(QWidget& window, ui::Prompter& prompter) : window_(window), prompter_(prompter) {}
    std::optional<std::string> runSaveDialog(const DialogSetup& setup) override;
    std::optional<std::string> runOpenDialog(const DialogSetup& setup) override;
    void showFileName(const std::string& name) override;
    CloseAnswer askToSave(SaveQuestion question) override;

private:
    std::optional<std::string> runDialog(bool save, const DialogSetup& setup);
    QWidget& window_;
    ui::Prompter& prompter_;
};

}  // namespace vekkura
