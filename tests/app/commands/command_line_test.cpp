// The command line: what starts the window, what is printed, the exit codes, and how a command
// that runs without a window gets its values.
#include <gtest/gtest.h>

#include <QDir>

#include <sstream>

#include "app/commands/command_line.h"

using namespace vekkura;

namespace {

// Runs argument lists through CommandLine inside the test process and checks which way each one
// goes: to a window with an optional file, or to a run without one that yields an exit code and
// two texts. run() carries a case through and Outcome holds what came of it. The plain tests use
// the table from batchCommands(), while the Commands fixture hands in a table of its own whose
// actions write to calls. A test there sees both what was printed and whether an action ran.
struct Outcome {
    bool window;
    QString file;
    int code;  // of runWithoutWindow, when no window
    std::string out, err;
};

Outcome run(QStringList args, std::vector<BatchCommand> commands = batchCommands()) {
    // The program's name stands first, as in argv, so the cases below list only what is typed
    // after it.
    args.prepend(QStringLiteral("vekkura"));
    CommandLine line(std::move(commands));
    line.parse(args);
    // The code stays -1 when a window is wanted, because runWithoutWindow is then not called; no
    // test here expects -1 from a command.
    Outcome o{line.wantsWindow(), line.fileToOpen(), -1, {}, {}};
    if (!o.window) {
        std::ostringstream out, err;
        o.code = line.runWithoutWindow(out, err);
        o.out = out.str();
        o.err = err.str();
    }
    return o;
}

// A relative name comes back absolute, resolved against the current directory, and an absolute one
// comes back unchanged. In the -platform case "offscreen" must be taken as that option's value, or
// it would count as the file and a.vkr as a second one.
TEST(CommandLine, WindowStartsWithOrWithoutAFile) {
    const struct {
        QStringList args;
        QString file;
    } cases[] = {
        {{}, QString()},
        {{QStringLiteral("/tmp/パズル.VKR")}, QStringLiteral("/tmp/パズル.VKR")},
        {{QStringLiteral("a.VKR")}, QDir::current().absoluteFilePath(QStringLiteral("a.VKR"))},
        // Qt's own options are left to the application object.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("a.vkr")},
         QDir::current().absoluteFilePath(QStringLiteral("a.vkr"))},
        {{QStringLiteral("-reverse")}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome o = run(c.args);
        EXPECT_TRUE(o.window);
        EXPECT_EQ(o.file, c.file);
    }
}

// Help must name the program's own options and the file argument. The version text is compared
// whole, so an extra line on stdout would fail.
TEST(CommandLine, HelpAndVersionPrintAndEndWithoutAWindow) {
    for (const char* opt : {"--help", "-h"}) {
        SCOPED_TRACE(opt);
        const Outcome o = run({QString::fromLatin1(opt)});
        EXPECT_FALSE(o.window);
        EXPECT_EQ(o.code, 0);
        EXPECT_NE(o.out.find("--version"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("[FILE]"), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("platform"), std::string::npos) << o.out;  // Qt's options stay hidden
        EXPECT_EQ(o.err, "");
    }
    for (const char* opt : {"--version", "-v"}) {
        SCOPED_TRACE(opt);
        // A file name beside the option must not bring up the window.
        const Outcome o = run({QString::fromLatin1(opt), QStringLiteral("a.VKR")});
        EXPECT_FALSE(o.window);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.out, "vekkura 1.0\n");
    }
}

// The window takes one file at most, so two names are as wrong as an unknown option. Stdout must
// stay empty, with the message on stderr alone.
TEST(CommandLine, WrongCommandLinesPrintTheUsageAndExitWithTwo) {
    const QStringList cases[] = {
        {QStringLiteral("--bogus")},
        {QStringLiteral("-x"), QStringLiteral("a.VKR")},
        {QStringLiteral("a.VKR"), QStringLiteral("b.VKR")},
        {QStringLiteral("-platform")},  // its value is missing
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const Outcome o = run(args);
        EXPECT_FALSE(o.window);
        EXPECT_EQ(o.code, kUsageError);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("--help"), std::string::npos) << o.err;  // the usage follows the error
    }
    // The message names the option that was not understood, besides giving the usage.
    EXPECT_NE(run({QStringLiteral("--bogus")}).err.find("bogus"), std::string::npos);
}

// Two made-up commands show how one is offered: a row of the table.
class Commands : public ::testing::Test {
protected:
    // Builds a fresh table for each run, since run() moves it into its CommandLine. The actions
    // capture the fixture, so calls goes on growing over the runs of one test. A row holds the
    // option, the names of its values, a description, the action and, for solve, a further option
    // with its choices.
    std::vector<BatchCommand> table() {
        return {
            {QStringLiteral("solve"),
             {QStringLiteral("IN"), QStringLiteral("OUT")},
             QStringLiteral("解く"),
             [this](const QStringList& v, const BatchOptions& o) {
            calls.push_back(QStringLiteral("solve ") + v.join(QLatin1Char(' ')) +
                            QStringLiteral(" --how ") + o.value(QStringLiteral("how")));
            // Unlike the 0 that list returns, so a 3 from run() shows that the action's own code
            // came through.
            return 3;
             },
             {{QStringLiteral("how"), QStringLiteral("どう解くか"),
               {QStringLiteral("fast"), QStringLiteral("slow")}}}},
            {QStringLiteral("list"),
             {},
             QStringLiteral("並べる"),
             [this](const QStringList&, const BatchOptions&) {
            calls.push_back(QStringLiteral("list"));
            return 0;
             }},
            };
    }
    QStringList calls;
};

TEST_F(Commands, RunWithTheirValuesAndGiveTheExitCode) {
    // Without --how the action still gets a value, the first choice: the entry ends in "--how
    // fast".
    Outcome o = run(
        {QStringLiteral("--solve"), QStringLiteral("in.VKR"), QStringLiteral("out.VKR")}, table());
    EXPECT_FALSE(o.window);
    EXPECT_EQ(o.code, 3);
    // Comparing the whole list also proves that the action ran just once; the later checks look at
    // the last entry only.
    EXPECT_EQ(calls, QStringList{QStringLiteral("solve in.VKR out.VKR --how fast")});

    o = run({QStringLiteral("in.VKR"), QStringLiteral("--solve"), QStringLiteral("out.VKR")},
            table());
    EXPECT_EQ(o.code, 3);  // values in order, wherever the option stands
    EXPECT_EQ(calls.back(), QStringLiteral("solve in.VKR out.VKR --how fast"));

    o = run({QStringLiteral("--how"), QStringLiteral("slow"), QStringLiteral("--solve"),
             QStringLiteral("in.VKR"), QStringLiteral("out.VKR")},
            table());
    EXPECT_EQ(o.code, 3);  // a command's option, wherever it stands
    EXPECT_EQ(calls.back(), QStringLiteral("solve in.VKR out.VKR --how slow"));

    o = run({QStringLiteral("--list")}, table());
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(calls.back(), QStringLiteral("list"));

    o = run({QStringLiteral("--help")}, table());
    EXPECT_NE(o.out.find("--solve"), std::string::npos);
    EXPECT_NE(o.out.find("IN OUT"), std::string::npos);
}

TEST_F(Commands, WrongValuesOrTwoCommandsAreUsageErrors) {
    // solve needs exactly two values, so one is too few and three are too many, and list takes
    // none. In the last case --how stands with a file but no command, which must not fall back to
    // opening the window.
    const QStringList cases[] = {
        {QStringLiteral("--solve"), QStringLiteral("in.VKR")},
        {QStringLiteral("--solve"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
        {QStringLiteral("--list"), QStringLiteral("a")},
        {QStringLiteral("--list"), QStringLiteral("--solve"), QStringLiteral("a"),
         QStringLiteral("b")},
        // An option outside its choices, or with another command.
        {QStringLiteral("--solve"), QStringLiteral("a"), QStringLiteral("b"),
         QStringLiteral("--how"), QStringLiteral("quick")},
        {QStringLiteral("--list"), QStringLiteral("--how"), QStringLiteral("slow")},
        {QStringLiteral("--how"), QStringLiteral("slow"), QStringLiteral("a.VKR")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const Outcome o = run(args, table());
        EXPECT_FALSE(o.window);
        EXPECT_EQ(o.code, kUsageError);
        EXPECT_NE(o.err.find("--help"), std::string::npos);
    }
    // Checked after the loop, so it covers every case: a wrong command line is turned down before
    // an action runs.
    EXPECT_TRUE(calls.isEmpty());
}

}  // namespace
