/*
 * Turns the exception being handled into a message box. `guarded` catches, currentErrorMessage
 * rethrows to sort the exception by type, and reportError shows the text. With no exception being
 * handled, the bare `throw` would end the program through std::terminate.
 */
#include "app/window/error_report.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <exception>
#include <new>

#include "core/cp932.h"
#include "core/errors.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/desktop/prompter.h"

namespace vekkura {

QString applicationTitle(const QString& programPath) {
    // Only the last extension goes: "/opt/my.Tool.bin" gives "my.Tool", then "My.tool".
    const QString base = QFileInfo(programPath).completeBaseName();
    if (base.isEmpty()) return base;
    return base.left(1).toUpper() + base.mid(1).toLower();
}

void reportError(ui::Prompter& prompter, const QString& title, const QString& message) {
    prompter.messageBox(ui::BoxIcon::Critical, title,
                        message + QString::fromUtf8(texts::kReportEnd), {ui::BoxButton::Ok});
}

QString currentErrorMessage() {
    try {
        throw;
    } catch (const AppError& e) {
        return QString::fromStdString(cp932::toUtf8(e.message()));
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its clause must stand before the general one
        // to be reached.
        return QString::fromUtf8(texts::kOutOfMemory);
    } catch (const std::exception& e) {
        return QString::fromUtf8(texts::kUnexpectedError).arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QString::fromUtf8(texts::kUnexpectedError).arg(QStringLiteral("?"));
    }
}

void reportCurrentError(ui::Prompter& prompter) {
    reportError(prompter, applicationTitle(QCoreApplication::applicationFilePath()),
                currentErrorMessage());
}

}  // namespace vekkura
