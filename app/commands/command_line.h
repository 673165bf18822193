// The program's command line: a puzzle file to open in the window, the help and version texts,
// and the commands that run without a window.
#pragma once

#include <QCommandLineParser>
#include <QMap>
#include <QStringList>

#include <functional>
#include <iosfwd>
#include <vector>

namespace vekkura {

// An option of one command: `--NAME CHOICE`, one of `choices`; the first when not given.
struct BatchOption {
    QString name;  // without "--"
    QString description;
    QStringList choices;
};

// The values of a command's options, by name, every one of them there.
using BatchOptions = QMap<QString, QString>;

// A command run without a window: `vekkura --NAME VALUE...`. The values follow the option as
// plain arguments; the handler gets them in order with its options, may print, and gives the
// exit code.
struct BatchCommand {
    QString name;            // the option, without "--"
    QStringList valueNames;  // in the usage, e.g. {"IN", "OUT"}; as many values are required
    QString description;
    std::function<int(const QStringList& values, const BatchOptions& options)> run;
    std::vector<BatchOption> options = {};
    // It paints text (a PDF): it needs Qt's fonts, though no screen.
    bool paints = false;
};

// The commands the program offers. To offer another, add a row in command_line.cpp.
std::vector<BatchCommand> batchCommands();

// Exit code of a command line the program does not understand.
inline constexpr int kUsageError = 2;

class CommandLine {
public:
    explicit CommandLine(std::vector<BatchCommand> commands = batchCommands());

    // Reads the arguments, the program's name first. Needs no application object, so that the
    // help and the errors never need a screen.
    void parse(const QStringList& arguments);

    // No help, version, error or command: the window starts, with fileToOpen() when not empty.
    bool wantsWindow() const { return wantsWindow_; }
    // The puzzle named on the command line, as an absolute path; empty when none.
    const QString& fileToOpen() const { return file_; }
    // The command given paints: it wants a QGuiApplication (on Qt's offscreen screen).
    bool commandPaints() const;

    // Everything but the window: prints the help, the version or the usage error, or runs the
    // command. Gives the exit code.
    int runWithoutWindow(std::ostream& out, std::ostream& err);

private:
    // The values of the one command given, or a usage error.
    int runCommand(const BatchCommand& command, std::ostream& err);
    // The one command given; null when none (or more than one) is.
    const BatchCommand* chosenCommand() const;
    // The usage error for an option given without its command (`chosen`: the command given, or
    // null); empty when there is none.
    QString strayOption(const BatchCommand* chosen) const;
    int usageError(const QString& message, std::ostream& err);

    std::vector<BatchCommand> commands_;
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    bool parsed_ = false;
    bool wantsWindow_ = false;
    QString file_;
};

}  // namespace vekkura
