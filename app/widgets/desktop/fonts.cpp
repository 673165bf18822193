#include "app/widgets/desktop/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QStringList>

namespace vekkura::ui {

namespace {

// What the design's names stand for; the machine's families until the files are loaded.
QString gothicFace = QStringLiteral("IPAGothic");
QString minchoFace = QStringLiteral("IPAMincho");

bool isGothicName(const QString& name) {
    return name == QStringLiteral("ＭＳ ゴシック") || name == QStringLiteral("System") ||
           name == QStringLiteral("Terminal");
}

}  // namespace

DesignFontFiles designFontFiles() {
    return {QStringLiteral(VEKKURA_IPA_GOTHIC_FILE), QStringLiteral(VEKKURA_IPA_MINCHO_FILE)};
}

QString loadFontFile(const QString& path, const QString& fallback) {
    // The machine's fonts first: a face added after them replaces one of the same family, foundry
    // and style (what a stale cache still calls by our font's name); added before, it would be
    // replaced.
    (void)QFontDatabase::families();
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return fallback;
    const QString& family = families.front();
    // Faces of other foundries under the same name are listed as "family [foundry]", and the
    // plain name may pick any of them: ours is the one whose tables are the file's.
    const QString prefix = family + QStringLiteral(" [");
    QByteArray head;
    for (const QString& name : QFontDatabase::families()) {
        if (!name.startsWith(prefix) || !name.endsWith(u']')) continue;
        if (head.isEmpty()) head = QRawFont(path, 16).fontTable("head");
        QFont font(name);
        font.setPixelSize(16);
        if (QRawFont::fromFont(font).fontTable("head") == head) return name;
    }
    return family;
}

void installFontSubstitutions(const DesignFontFiles& files) {
    gothicFace = loadFontFile(files.gothic, QStringLiteral("IPAGothic"));
    minchoFace = loadFontFile(files.mincho, QStringLiteral("IPAMincho"));
    // For fonts made by a design name alone.
    auto faces = [](const QString& loaded, const char* family, const char* proportional) {
        QStringList list{loaded, QString::fromLatin1(family), QString::fromLatin1(proportional)};
        list.removeDuplicates();
        return list;
    };
    const QStringList gothic = faces(gothicFace, "IPAGothic", "IPAPGothic");
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"),
                               faces(minchoFace, "IPAMincho", "IPAPMincho"));
    // The old system fonts had Japanese glyphs; a Japanese gothic stands in for them.
    for (const char* name : {"ＭＳ ゴシック", "System", "Terminal"})
        QFont::insertSubstitutions(QString::fromUtf8(name), gothic);
}

QFont designFont(const QString& name, int pixels) {
    QFont font;
    if (isGothicName(name)) font.setFamilies({gothicFace, name});
    else if (name == QStringLiteral("ＭＳ 明朝")) font.setFamilies({minchoFace, name});
    else font.setFamily(name);
    font.setPixelSize(pixels);
    return font;
}

}  // namespace vekkura::ui
