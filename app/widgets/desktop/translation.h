// Qt's own texts (dialog labels, standard buttons, the replace question) in Japanese.
#pragma once

namespace vekkura::ui {

// Loads Qt's Japanese translation (qtbase_ja.qm, from Qt's translations folder) into the
// application, whatever the locale: the program speaks only Japanese. Call once, after the
// application object exists and before any dialog. False when the file is not installed; Qt
// then speaks English.
bool installJapaneseQtTexts();

}  // namespace vekkura::ui
