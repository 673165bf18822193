// Answers the window's boxes and dialogs from a script, and records what was asked.
#pragma once

#include <QPagedPaintDevice>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/widgets/desktop/prompter.h"

namespace vekkura::testing {

class ScriptedPrompter : public ui::Prompter {
public:
    struct Box {
        ui::BoxIcon icon;
        QString caption;
        QString text;
        QList<ui::BoxButton> buttons;
    };

    ui::BoxButton messageBox(ui::BoxIcon icon, const QString& caption, const QString& text,
                             const QList<ui::BoxButton>& buttons) override {
        boxes.push_back({icon, caption, text, buttons});
        if (onBox) onBox();
        if (boxAnswers.empty()) return buttons.front();
        const ui::BoxButton b = boxAnswers.front();
        boxAnswers.pop_front();
        return b;
    }

    std::optional<QString> fileDialog(const ui::FileDialogRequest& request) override {
        dialogs.push_back(request);
        if (onDialog) onDialog();
        if (fileAnswers.empty()) return std::nullopt;
        const QString a = fileAnswers.front();
        fileAnswers.pop_front();
        if (a.isNull()) return std::nullopt;
        return a;
    }

    // The print dialog: the request recorded as asked, then the device `onPrint` gives (null:
    // cancelled); `onPrint` may change the request as the user's choices would.
    std::unique_ptr<QPagedPaintDevice> printDialog(ui::PrintRequest& request) override {
        prints.push_back(request);
        return onPrint ? onPrint(request) : nullptr;
    }

    std::vector<Box> boxes;
    std::function<std::unique_ptr<QPagedPaintDevice>(ui::PrintRequest&)> onPrint;
    std::vector<ui::PrintRequest> prints;  // as asked
    std::function<void()> onBox;           // runs as each box is asked, before its answer
    std::function<void()> onDialog;        // runs as each dialog is asked, before its answer
    std::deque<ui::BoxButton> boxAnswers;  // empty: the first button
    std::vector<ui::FileDialogRequest> dialogs;
    std::deque<QString> fileAnswers;  // a null string, or none left: cancelled
};

}  // namespace vekkura::testing
