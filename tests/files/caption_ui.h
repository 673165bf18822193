// A file commands' UI that records the names the caption would show and asks nothing: no dialog
// gives a path, and a save question is answered キャンセル.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/file_commands.h"

namespace vekkura::testing {

class CaptionUi : public FileCommandUi {
public:
    std::vector<std::string> names;
    std::optional<std::string> runSaveDialog(const DialogSetup&) override { return {}; }
    std::optional<std::string> runOpenDialog(const DialogSetup&) override { return {}; }
    void showFileName(const std::string& name) override { names.push_back(name); }
    CloseAnswer askToSave(SaveQuestion) override { return CloseAnswer::Cancel; }
};

}  // namespace vekkura::testing
