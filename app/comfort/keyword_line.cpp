/*
 * Joins each keyword letter and its kana into one line, with a placeholder where the kana is still
 * unknown.
 */
#include "app/comfort/keyword_line.h"

#include <QStringList>

#include "app/texts/ui_texts.h"
#include "core/cp932.h"
#include "puzzle/notes/keyword.h"

namespace vekkura {

QString keywordLine(const Board& b) {
    QStringList letters;
    // The two-argument arg() fills both marks in one pass, so inserted text is not searched for
    // marks.
    for (const KeywordLetter& l : keywordLetters(b))
        letters << QStringLiteral("%1 %2").arg(
                       QString(QLatin1Char(letterName(l.letter))),
                       QString::fromUtf8(l.kana.empty() ? std::string(texts::kKeywordUnknown)
                                                        : cp932::toUtf8(l.kana)));
    if (letters.isEmpty()) return {};
    return QString::fromUtf8(texts::kKeywordLine) + letters.join(QStringLiteral("　"));
}

}  // namespace vekkura
