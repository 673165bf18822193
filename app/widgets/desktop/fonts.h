// The design's font names mapped onto the IPA fonts, loaded from their files by path.
#pragma once

#include <QFont>
#include <QString>

namespace vekkura::ui {

// The font files the design's names stand for: Debian's fonts-ipafont-gothic and
// fonts-ipafont-mincho, or what the build was told (VEKKURA_IPA_GOTHIC_FILE, VEKKURA_IPA_MINCHO_FILE).
struct DesignFontFiles {
    QString gothic;
    QString mincho;
};
DesignFontFiles designFontFiles();

// Loads the font file at `path` and gives the name that picks its face, whatever else the
// machine's font configuration calls by the same family name (another font under an alias, a
// stale cache); `fallback` when the file cannot be loaded.
QString loadFontFile(const QString& path, const QString& fallback);

// Call once, after the application object exists and before any widget is made: loads the files
// and maps the design's names onto them (ＭＳ ゴシック, System and Terminal onto the gothic file,
// ＭＳ 明朝 onto the mincho file; without the files, onto the machine's IPAGothic and IPAMincho).
void installFontSubstitutions(const DesignFontFiles& files = designFontFiles());

// A font given by its design name and character height in pixels. Its first family names the
// face the design name stands for (a plain QFont of the design name would go by the machine's
// font configuration first); the design name follows it. Other names are taken as they are.
QFont designFont(const QString& name, int pixels);

}  // namespace vekkura::ui
