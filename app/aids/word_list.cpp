#include "app/aids/word_list.h"

#include <QCoreApplication>
#include <QFile>

#include "app/build_config.h"

namespace vekkura {

const WordList& wordList() {
    static const WordList list = [] {
        WordList w;
        const std::string programDir =
            QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
        w.found = solver::loadDictionary(w.words,
                                         solver::dictionaryCandidates(programDir, build::dataDir),
                                         solver::userWordsPath());
        return w;
    }();
    return list;
}

}  // namespace vekkura
