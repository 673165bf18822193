/*
 * Declares the program's options from a table of commands, parses the arguments and decides
 * between opening the window and running without one. parse() comes first and only sorts: it
 * prints nothing and leaves wantsWindow() false for help, errors and commands alike.
 * runWithoutWindow() then works out which of these it was, so its checks must cover each case in
 * which parse() returned early. Commands are plain flags in the parser, and their values are read
 * from the positional arguments.
 */
#include "app/commands/command_line.h"

#include <QFile>
#include <QFileInfo>

#include <iostream>
#include <ostream>

#include "app/build_config.h"
#include "app/commands/import_command.h"
#include "app/commands/pdf_command.h"
#include "app/commands/solve_command.h"
#include "app/aids/word_list.h"

namespace vekkura {

std::vector<BatchCommand> batchCommands() {
    // One row per command: {name, value names, description, handler}.
    return {
        {QStringLiteral("solve"),
         {QStringLiteral("IN.VKR"), QStringLiteral("OUT.VKR")},
         QStringLiteral("IN.VKR を辞書の語で解き、見つかった文字を加えて OUT.VKR に書きます"),
         [](const QStringList& v, const BatchOptions&) {
        // Paths become bytes in the file system's encoding for handlers that take std::string. The
        // import row passes its QStrings on unchanged.
        return solveCommand(QFile::encodeName(v[0]).toStdString(),
                            QFile::encodeName(v[1]).toStdString(), wordList(), std::cout,
                            std::cerr);
         }},
        {QStringLiteral("import"),
         {QStringLiteral("PICTURE"), QStringLiteral("OUT.VKR")},
         QStringLiteral("画像 (PNG, JPEG, TIFF, BMP) からナンクロの盤面を読み、OUT.VKR に書きます"),
         [](const QStringList& v, const BatchOptions&) {
        return importCommand(v[0], v[1], std::cout, std::cerr);
         }},
        {QStringLiteral("pdf"),
         {QStringLiteral("IN.VKR"), QStringLiteral("OUT.PDF")},
         QStringLiteral("IN.VKR を印刷する形で OUT.PDF に書きます"),
         [](const QStringList& v, const BatchOptions& o) {
        return pdfCommand(QFile::encodeName(v[0]).toStdString(),
                          QFile::encodeName(v[1]).toStdString(), pdfOptions(o), std::cout,
                          std::cerr);
         },
         pdfCommandOptions(),
         true},
        };
}

namespace {

// Lets the messages and help text below go straight to a standard stream, as UTF-8.
std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

// Qt's own start-up options (QGuiApplication and QApplication take them out of the arguments),
// accepted so that `vekkura -platform offscreen FILE` reads as it always has with Qt programs.
struct QtOption {
    const char* name;
    bool takesValue;
};
// takesValue must be right for each entry. In `-platform offscreen A.VKR` the value is consumed
// and one file remains; were it false, "offscreen" would count as a second file and give a usage
// error.
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"style", true},
    {"stylesheet", true},      {"display", true},
    {"geometry", true},        {"session", true},
    {"reverse", false},        {"widgetcount", false},
};

}  // namespace

CommandLine::CommandLine(std::vector<BatchCommand> commands)
    : commands_(std::move(commands)),
      help_({QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("この使い方を表示して終了します。")),
      version_({QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("版を表示して終了します。")) {
    // "-platform" is one option, as Qt's own options are written.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.setApplicationDescription(
        QStringLiteral("ヴェックラ: ナンクロ（数字クロスワード）を解く手助けをします。"));
    parser_.addOption(help_);
    parser_.addOption(version_);
    // The command itself is added without a value name, so the parser leaves its values among the
    // positional arguments. The value names appear only in the help, as in "(IN.VKR OUT.VKR)".
    for (const BatchCommand& c : commands_) {
        parser_.addOption(QCommandLineOption(c.name, c.description + QStringLiteral(" (") +
                                                         c.valueNames.join(QLatin1Char(' ')) +
                                                         QLatin1Char(')')));
        // The first choice is registered as the default, so value() gives it when the option is
        // absent, while isSet() still tells whether it was typed.
        for (const BatchOption& o : c.options)
            parser_.addOption(QCommandLineOption(o.name, o.description,
                                                 o.choices.join(QLatin1Char('|')),
                                                 o.choices.value(0)));
    }
    for (const QtOption& q : kQtOptions) {
        QCommandLineOption o(QString::fromLatin1(q.name), QString());
        if (q.takesValue) o.setValueName(QStringLiteral("value"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        parser_.addOption(o);
    }
    parser_.addPositionalArgument(QStringLiteral("FILE"),
                                  QStringLiteral("開くナンクロのファイル (*.VKR)"),
                                  QStringLiteral("[FILE]"));
}

void CommandLine::parse(const QStringList& arguments) {
    // QCommandLineParser::parse() reports failure by its result, where process() would print and
    // exit by itself. The resets after it let one object parse again.
    parsed_ = parser_.parse(arguments);
    wantsWindow_ = false;
    file_.clear();
    if (!parsed_ || parser_.isSet(help_) || parser_.isSet(version_)) return;
    for (const BatchCommand& c : commands_) {
        // A command's arguments are checked later, in runCommand(); here it is enough to know that
        // no window is wanted.
        if (parser_.isSet(c.name)) return;
        for (const BatchOption& o : c.options)
            if (parser_.isSet(o.name)) return;  // a usage error without its command
    }
    const QStringList files = parser_.positionalArguments();
    if (files.size() > 1) return;  // a usage error
    wantsWindow_ = true;
    // The dialogs start from the loaded file's folder, so keep where it lies.
    if (!files.isEmpty()) file_ = QFileInfo(files.front()).absoluteFilePath();
}

int CommandLine::usageError(const QString& message, std::ostream& err) {
    err << message << '\n' << parser_.helpText();
    return kUsageError;
}

int CommandLine::runWithoutWindow(std::ostream& out, std::ostream& err) {
    // Call this only after parse() and when wantsWindow() is false. The order sets what wins: a
    // parse error, then help, then version, then a command, so `--help` together with `--solve`
    // just prints the help.
    if (!parsed_) return usageError(parser_.errorText(), err);
    if (parser_.isSet(help_)) {
        out << parser_.helpText();
        return 0;
    }
    if (parser_.isSet(version_)) {
        out << "vekkura " << build::programVersion << '\n';
        return 0;
    }
    const BatchCommand* chosen = nullptr;
    // The search goes on after the first hit to notice a second one. With both `--pdf` and
    // `--solve` given, the message names solve first, following the table and not the typing
    // order.
    for (const BatchCommand& c : commands_) {
        if (!parser_.isSet(c.name)) continue;
        if (chosen)
            return usageError(
                QStringLiteral("--%1 と --%2 は一緒に使えません。").arg(chosen->name, c.name), err);
        chosen = &c;
    }
    if (chosen) return runCommand(*chosen, err);
    // Without a command, parse() refused the window either for an option lacking its command or
    // for more than one file. Once the first is ruled out, only the second is left.
    if (const QString stray = strayOption(nullptr); !stray.isEmpty()) return usageError(stray, err);
    return usageError(QStringLiteral("開くファイルは一つだけです。"), err);
}

int CommandLine::runCommand(const BatchCommand& command, std::ostream& err) {
    // The count must match exactly: solve takes two values, so one or three give a usage error
    // before the handler is called.
    const QStringList values = parser_.positionalArguments();
    if (values.size() != command.valueNames.size())
        return usageError(QStringLiteral("--%1 には %2 が要ります。")
                              .arg(command.name, command.valueNames.join(QLatin1Char(' '))),
                          err);
    // Another command's options have no meaning here; this one's take one of their choices.
    if (const QString stray = strayOption(&command); !stray.isEmpty()) return usageError(stray, err);
    BatchOptions options;
    for (const BatchOption& o : command.options) {
        // An option given twice counts with its last value. Absent options yield their default, so
        // the handler finds an entry for each option it declared.
        const QString v = parser_.value(o.name);
        if (!o.choices.contains(v))
            return usageError(QStringLiteral("--%1 には %2 のどれかを与えます。")
                                  .arg(o.name, o.choices.join(QStringLiteral("、"))),
                              err);
        options.insert(o.name, v);
    }
    return command.run(values, options);
}

// Commands are compared by address, so `chosen` must point into commands_; a copy would make its
// own options look stray. With null, any command's option that was set is stray, and the first in
// table order is reported.
QString CommandLine::strayOption(const BatchCommand* chosen) const {
    for (const BatchCommand& c : commands_)
        for (const BatchOption& o : c.options)
            if (&c != chosen && parser_.isSet(o.name))
                return QStringLiteral("--%1 は --%2 と使います。").arg(o.name, c.name);
    return {};
}

const BatchCommand* CommandLine::chosenCommand() const {
    const BatchCommand* chosen = nullptr;
    for (const BatchCommand& c : commands_) {
        if (!parser_.isSet(c.name)) continue;
        // Two commands count as none, because runWithoutWindow() answers them with a usage error.
        if (chosen) return nullptr;
        chosen = &c;
    }
    return chosen;
}

bool CommandLine::commandPaints() const {
    // After a failed parse only an error text is printed, which needs no fonts.
    if (!parsed_) return false;
    const BatchCommand* c = chosenCommand();
    return c && c->paints;
}

}  // namespace vekkura
