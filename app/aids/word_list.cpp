#include "app/aids/word_list.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "app/build_config.h"
#include "app/texts/ui_texts.h"
#include "core/cp932.h"
#include "files/io/io_error.h"
#include "files/io/posix_file.h"

namespace vekkura {

namespace {

// `pattern` with %1 and %2 replaced.
std::string filled(std::string pattern, const std::string& one, const std::string& two = {}) {
    for (const auto& [mark, value] : {std::pair<const char*, const std::string&>{"%1", one},
                                      std::pair<const char*, const std::string&>{"%2", two}})
        if (const std::size_t at = pattern.find(mark); at != std::string::npos)
            pattern.replace(at, 2, value);
    return pattern;
}

// Why a file could not be read, in words: a folder and a FIFO or device are told apart from
// the run time's "access denied", which they share.
std::string reasonOf(const AppError& e) {
    if (const auto* notFile = dynamic_cast<const NotAFileError*>(&e))
        return notFile->folder() ? texts::kIsAFolder : texts::kNotAPlainFile;
    return cp932::toUtf8(e.message());
}

// The file's bytes; nullopt when it cannot be read, with `why` saying why, or empty when it
// does not exist (nor its folder).
std::optional<std::string> readList(const std::string& path, std::size_t maxBytes,
                                    std::string& why) {
    why.clear();
    try {
        return readWholeFile(path, maxBytes);
    } catch (const InOutError& e) {
        if (e.code() != ioCodeFromErrno(ENOENT) && e.code() != kInvalidNameCode) why = reasonOf(e);
    } catch (const AppError& e) {
        why = reasonOf(e);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> dictionaryCandidates(const std::string& programDir,
                                              const std::string& installDataDir) {
    std::vector<std::string> out;
    if (!programDir.empty()) out.push_back(programDir + "/../share/vekkura/words.vkd");
    if (!installDataDir.empty()) out.push_back(installDataDir + "/vekkura/words.vkd");
    return out;
}

std::string userWordsPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/vekkura/words.txt";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/vekkura/words.txt";
    return {};
}

WordList loadWordList(const std::vector<std::string>& candidates, const std::string& userWords) {
    WordList w;
    std::string why;
    for (const std::string& path : candidates) {
        const std::optional<std::string> bytes = readList(path, kMaxDictionaryBytes, why);
        if (bytes && w.words.deserialize(*bytes)) {
            w.found = true;
            break;
        }
        if (bytes) w.notes.push_back(filled(texts::kWordListDamaged, path));
        else if (!why.empty()) w.notes.push_back(filled(texts::kWordListUnreadable, path, why));
    }
    if (!w.found) {
        if (w.notes.empty()) w.notes.push_back(texts::kNoWordList);
        else w.notes.back() += texts::kNoDictionaryWords;
    }

    if (userWords.empty()) return w;
    if (const std::optional<std::string> bytes = readList(userWords, kMaxUserWordsBytes, why))
        w.words.addUserWords(*bytes);
    else if (!why.empty())
        w.notes.push_back(filled(texts::kUserWordsUnreadable, userWords, why));
    return w;
}

const WordList& wordList() {
    // Never freed: a run of 解く that does not stop when the program ends is left to end on its
    // own (see AidJob), and may still read it.
    static const WordList& list = *new WordList([] {
        const std::string programDir =
            QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
        return loadWordList(dictionaryCandidates(programDir, build::dataDir), userWordsPath());
    }());
    return list;
}

}  // namespace vekkura
