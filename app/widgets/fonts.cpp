#include "app/widgets/fonts.h"

#include <QFont>
#include <QStringList>

namespace vekkura::ui {

void installFontSubstitutions() {
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")};
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"),
                               {QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
    // The old system fonts had Japanese glyphs; a Japanese gothic stands in for them.
    QFont::insertSubstitutions(QStringLiteral("System"), gothic);
    QFont::insertSubstitutions(QStringLiteral("Terminal"), gothic);
}

}  // namespace vekkura::ui
