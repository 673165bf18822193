// vekkura --pdf: the page of a puzzle file as a PDF, the options, the exit codes.
#include <gtest/gtest.h>

#include <sstream>

#include "app/commands/pdf_command.h"
#include "core/cp932.h"
#include "files/memory_document.h"
#include "files/format/puzzle_file.h"
#include "tests/app/pdf_reader.h"
#include "tests/files/test_support.h"

using namespace vekkura;

namespace {

// Calls pdfCommand on puzzle files written to a temporary folder, then reads the PDF back or
// checks the message and exit code. run() keeps stderr in err and replaces it on each call, so err
// belongs to the latest run; stdout is dropped. The options test needs no file, since it only
// turns given values into PageOptions.
class PdfCommand : public vekkura::testing::TempDirTest {
protected:
    int run(const std::string& in, const std::string& out, const PageOptions& o = {}) {
        std::ostringstream os, es;
        const int code = pdfCommand(in, out, o, os, es);
        err = es.str();
        return code;
    }
    std::string err;
};

TEST_F(PdfCommand, WritesThePageOfThePuzzleFile) {
    MemoryDocument doc;
    doc.setRowCntText("1");
    doc.setColCntText("3");
    // One row numbered 11, 12, 13; only 12 has a kana, so the page must show the three numbers and
    // ヌ.
    for (int c = 0; c < 3; ++c) doc.GrdNum.setCell(c, 0, std::to_string(c + 11));
    doc.state.NumTbl.set(12, cp932::lit("ヌ"));
    writePuzzleFile(path("週刊.VKR"), doc);

    ASSERT_EQ(run(path("週刊.VKR"), path("out.pdf")), 0) << err;
    const auto r = vekkura::testing::readPdfFile(QString::fromStdString(path("out.pdf")));
    EXPECT_TRUE(r.info.contains(QStringLiteral("(A4)"))) << r.info.toStdString();
    EXPECT_TRUE(r.text.contains(QStringLiteral("週刊.VKR"))) << r.text.toStdString();
    for (const char* t : {"11", "12", "13", "ヌ"})
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(t))) << t << r.text.toStdString();
    EXPECT_EQ(err, "");
}

TEST_F(PdfCommand, OptionsChooseThePaperAndTheKana) {
    const struct {
        BatchOptions given;
        Paper paper;
        PrintedKana kana;
    } cases[] = {
        {{{QStringLiteral("paper"), QStringLiteral("A4")},
          {QStringLiteral("kana"), QStringLiteral("all")}},
         Paper::A4,
         PrintedKana::All},
        {{{QStringLiteral("paper"), QStringLiteral("B5")},
          {QStringLiteral("kana"), QStringLiteral("table")}},
         Paper::B5,
         PrintedKana::TableOnly},
        {{{QStringLiteral("paper"), QStringLiteral("A4")},
          {QStringLiteral("kana"), QStringLiteral("none")}},
         Paper::A4,
         PrintedKana::None},
    };
    for (const auto& c : cases) {
        // The values arrive as the text of the choices and must come out as the matching enum
        // values.
        const PageOptions o = pdfOptions(c.given);
        EXPECT_EQ(o.paper, c.paper);
        EXPECT_EQ(o.kana, c.kana);
    }
    // The defaults are the first choices.
    for (const BatchOption& o : pdfCommandOptions()) EXPECT_FALSE(o.choices.isEmpty());
    // Looked up by position: paper has to stay the first option and kana the second.
    EXPECT_EQ(pdfCommandOptions()[0].choices[0], QStringLiteral("A4"));
    EXPECT_EQ(pdfCommandOptions()[1].choices[0], QStringLiteral("all"));
}

TEST_F(PdfCommand, ABadFileOrPlaceGivesTheWindowsMessageAndExitsWithTwo) {
    EXPECT_EQ(run(path("missing.VKR"), path("out.pdf")), 2);
    EXPECT_EQ(err, "ファイルが見つかりません。\n");
    // A failed read must not leave an output file behind.
    EXPECT_FALSE(vekkura::testing::exists(path("out.pdf")));

    // An empty puzzle is enough here, because the failure has to come from the output folder that
    // does not exist.
    MemoryDocument doc;
    writePuzzleFile(path("in.VKR"), doc);
    EXPECT_EQ(run(path("in.VKR"), path("nowhere/out.pdf")), 2);
    EXPECT_EQ(err, "不正なファイル名です。\n");

    // An old file stays whole when its replacement cannot be written.
    vekkura::testing::writeBytes(path("bad.VKR"), "1\r\n1\r\nx\r\n");
    vekkura::testing::writeBytes(path("old.pdf"), "old");
    // Both counts read as 1, then x stands where a number belongs, so the run ends with 2 and
    // old.pdf must still hold "old".
    EXPECT_EQ(run(path("bad.VKR"), path("old.pdf")), 2);
    EXPECT_EQ(err, "'x' は整数ではありません。\n");
    EXPECT_EQ(vekkura::testing::readBytes(path("old.pdf")), "old");
}

}  // namespace
