// What a reader of a PDF finds in it, by poppler's pdfinfo and pdftotext (scripts/packages/test.txt).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vekkura::testing {

struct PdfText {
    QString info;  // pdfinfo: pages, page size, title
    QString text;  // pdftotext -layout
};

inline QString toolOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline PdfText readPdfFile(const QString& file) {
    return {toolOutput(QStringLiteral("pdfinfo"), {file}),
            toolOutput(QStringLiteral("pdftotext"),
                       {QStringLiteral("-layout"), file, QStringLiteral("-")})};
}

inline PdfText readPdf(const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size()) return {};
    out.close();
    return readPdfFile(file);
}

}  // namespace vekkura::testing
