/*
 * Turns a puzzle file into a PDF from the command line. One function offers the option words,
 * another turns the chosen ones into page settings, and the command itself reads the board, lays
 * it out, paints it into bytes in memory and then writes those bytes to the output path.
 */
#include "app/commands/pdf_command.h"

#include <QFile>
#include <QString>

#include "app/commands/batch_files.h"
#include "app/print/page_painter.h"
#include "core/cp932.h"
#include "files/io/paths.h"
#include "files/io/posix_file.h"

namespace vekkura {

std::vector<BatchOption> pdfCommandOptions() {
    return {
        {QStringLiteral("paper"),
         QStringLiteral("--pdf の用紙 (B5 は JIS の B5)"),
         {QStringLiteral("A4"), QStringLiteral("B5")}},
        {QStringLiteral("kana"),
         QStringLiteral("--pdf に見つけた文字を入れるところ: all 盤面と数字表、table 数字表だけ、"
                        "none どこにも"),
         {QStringLiteral("all"), QStringLiteral("table"), QStringLiteral("none")}},
    };
}

// The words compared here must stay the same as those pdfCommandOptions offers. Whatever matches
// none of them falls to A4 and All.
PageOptions pdfOptions(const BatchOptions& o) {
    PageOptions options;
    options.paper =
        o.value(QStringLiteral("paper")) == QStringLiteral("B5") ? Paper::B5 : Paper::A4;
    const QString kana = o.value(QStringLiteral("kana"));
    options.kana = kana == QStringLiteral("table")  ? PrintedKana::TableOnly
                   : kana == QStringLiteral("none") ? PrintedKana::None
                                                    : PrintedKana::All;
    return options;
}

int pdfCommand(const std::string& in, const std::string& out, const PageOptions& given,
               std::ostream&, std::ostream& err) {
    MemoryDocument doc;
    if (!readPuzzleAsLoad(in, doc, err)) return 2;
    PageOptions options = given;
    const std::string name = namePart(in);
    // A name with no CP932 form goes without a title: the page still prints.
    options.title = cp932::fromUtf8(name).value_or(Text());
    // The PDF is complete in memory before OUT is touched; a puzzle that cannot be read has
    // already returned 2 by then.
    const QByteArray pdf = pagePdf(layoutPage(doc.board(), options),
                                   QFile::decodeName(QByteArray::fromStdString(name)));
    // The size goes along with the pointer because PDF bytes may contain zeros.
    return writeReported([&] { replaceFile(out, std::string_view(pdf.constData(), pdf.size())); },
                         err)
               ? 0
               : 2;
}

}  // namespace vekkura
