// The real boxes and dialogs, answered from a timer while they are modal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include "tests/app/widgets/widget_host.h"
#include "app/widgets/desktop/prompter.h"

namespace vekkura::testing {
namespace {

using ui::BoxButton;
using ui::BoxIcon;

// Runs `answer` on the modal widget once it is up.
void whenModal(std::function<void(QWidget*)> answer) {
    // A modal dialog blocks its caller in an event loop of its own, so the answer has to be armed
    // before the dialog is opened. The timer lives on the heap because it must outlast this
    // function. It keeps polling every 10 ms until some modal widget appears, so each call should
    // be matched by a dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before the answer runs, as the answer may enter another event loop, where a
            // live timer would fire again and answer twice. deleteLater() is used because the
            // timer is still sending its signal here.
            timer->stop();
            timer->deleteLater();
            answer(w);
        }
    });
    timer->start();
}

// Sorted, since the order of the buttons in a box depends on the platform's style. Callers must
// sort the captions they compare with in the same way.
QStringList captions(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* b : box->buttons()) out << b->text();
    out.sort();
    return out;
}

TEST(QtPrompterTest, MessageBoxShowsJapaneseButtonsAndReturnsTheChosenOne) {
    ui::QtPrompter prompter;
    QString title, text;
    QStringList buttons;
    // Starts with a value other than the expected one, so the check below fails if the answer
    // never ran.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Capturing the locals by reference works because messageBox does not return until the box is
    // answered, and so they are still alive when the lambda runs.
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // Everything is read before the click, which closes the box and lets messageBox return.
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = captions(box);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("いいえ")) b->click();
    });
    const BoxButton got = prompter.messageBox(BoxIcon::Warning, QStringLiteral("警告"),
                                              QStringLiteral("終了前にファイルを保存しますか？"),
                                              {BoxButton::Yes, BoxButton::No, BoxButton::Cancel});
    EXPECT_EQ(got, BoxButton::No);
    EXPECT_EQ(title, QStringLiteral("警告"));
    EXPECT_EQ(text, QStringLiteral("終了前にファイルを保存しますか？"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    QStringList want{QStringLiteral("はい"), QStringLiteral("いいえ"),
                     QStringLiteral("キャンセル")};
    want.sort();
    EXPECT_EQ(buttons, want);
}

// Closing a box without pressing a button must still give one of the buttons offered: Cancel where
// there is one, otherwise the single button.
TEST(QtPrompterTest, ClosedBoxAnswersCancelOrTheOnlyButton) {
    ui::QtPrompter prompter;
    struct Case {
        QList<BoxButton> buttons;
        BoxButton closed;
    };
    const Case cases[] = {{{BoxButton::Yes, BoxButton::No, BoxButton::Cancel}, BoxButton::Cancel},
                          {{BoxButton::Ok}, BoxButton::Ok}};
    for (const Case& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Captures the loop's own icon, which is fresh for each case, so the second case cannot
        // pass on the first one's value.
        whenModal([&](QWidget* w) {
            icon = static_cast<QMessageBox*>(w)->icon();
            w->close();
        });
        EXPECT_EQ(prompter.messageBox(BoxIcon::Critical, QStringLiteral("Vekkura"),
                                      QStringLiteral("x"), c.buttons),
                  c.closed);
        EXPECT_EQ(icon, QMessageBox::Critical);
    }
}

TEST(QtPrompterTest, FileDialogTakesItsSettingsAndGivesAFullPathWithTheSuffix) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ui::QtPrompter prompter;
    ui::FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("ファイルの保存");
    request.filterName = QStringLiteral("ナンクロ");
    request.pattern = QStringLiteral("*.VKR");
    request.defaultSuffix = QStringLiteral("VKR");
    // The name has no extension, so the expected "A.VKR" shows that the default suffix is added.
    // The folder is new and empty, so asking for confirmation brings up no question.
    request.fileName = QStringLiteral("A");
    request.initialDir = dir.path();
    request.confirmOverwrite = true;

    QStringList filters;
    QString title, shownDir;
    bool confirms = false;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        filters = d->nameFilters();
        title = d->windowTitle();
        shownDir = d->directory().absolutePath();
        // The option is a negative one: it is set when no confirmation is wanted, so it is turned
        // round here.
        confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
        static_cast<QDialog*>(d)->accept();  // public in QDialog, the file dialog's own runs
    });
    EXPECT_EQ(prompter.fileDialog(request), dir.filePath(QStringLiteral("A.VKR")));
    // The filter line is put together from the request's name and pattern: "ナンクロ" and "*.VKR" give
    // "ナンクロ (*.VKR)".
    EXPECT_EQ(filters, QStringList{QStringLiteral("ナンクロ (*.VKR)")});
    EXPECT_EQ(title, request.title);
    EXPECT_EQ(shownDir, QDir(dir.path()).absolutePath());
    EXPECT_TRUE(confirms);

    // An open dialog takes a name that does not exist; cancelling gives nothing.
    request.save = false;
    // The request is reused, so the folder, filter and suffix stay as set above. The name already
    // has its extension, which must not be added a second time.
    request.confirmOverwrite = false;
    request.fileName = QStringLiteral("missing.VKR");
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    EXPECT_EQ(prompter.fileDialog(request), dir.filePath(QStringLiteral("missing.VKR")));
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // Having no value is how a cancelled dialog is told apart from a chosen path.
    EXPECT_EQ(prompter.fileDialog(request), std::nullopt);
}

TEST(QtPrompterTest, WildcardNameListsFilesInsteadOfBeingChosen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ui::QtPrompter prompter;
    ui::FileDialogRequest request;
    request.filterName = QStringLiteral("ナンクロ");
    request.pattern = QStringLiteral("*.VKR");
    request.defaultSuffix = QStringLiteral("VKR");
    request.fileName = QStringLiteral("*.VKR");
    request.initialDir = dir.path();
    int shown = 0;
    // A named std::function, so that the lambda can arm itself again for the next dialog. It is
    // captured by reference and has to stay alive until fileDialog returns.
    std::function<void(QWidget*)> answer = [&](QWidget* w) {
        auto* d = static_cast<QFileDialog*>(w);
        if (++shown == 1) {
            static_cast<QDialog*>(d)->accept();  // the name box still holds "*.VKR"
            // fileDialog must not return after the first accept but let the dialog come up again;
            // the new timer waits for that second showing.
            whenModal(answer);
        } else {
            // Typed, as the user would: selectFile() leaves a focused name box alone.
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // The wildcard has become the filter: the bare pattern stands where the named filter
            // would be.
            EXPECT_EQ(d->selectedNameFilter(), QStringLiteral("*.VKR"));
            name->setText(QStringLiteral("B"));
            static_cast<QDialog*>(d)->accept();
        }
    };
    whenModal(answer);
    // The suffix is still added in the second round: "B" gives "B.VKR".
    EXPECT_EQ(prompter.fileDialog(request), dir.filePath(QStringLiteral("B.VKR")));
    // Two showings: one for the wildcard and one for the real name. A wildcard taken as a file
    // name would have ended after one.
    EXPECT_EQ(shown, 2);
}

// Qt's own file dialog, as on a desktop without one of its own: the file "A.VKR" exists.
class WidgetFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The file object closes when SetUp ends, so "A.VKR" is complete on disk before a test
        // opens the dialog.
        QFile f(dir.filePath(QStringLiteral("A.VKR")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\r\n");
        request.save = true;
        request.title = QStringLiteral("ファイルの保存");
        request.filterName = QStringLiteral("ナンクロ");
        request.pattern = QStringLiteral("*.VKR");
        request.defaultSuffix = QStringLiteral("VKR");
        // Opens with a wildcard as the name, so a test that wants a file has to type one.
        request.fileName = QStringLiteral("*.VKR");
        request.initialDir = dir.path();
        request.confirmOverwrite = true;
    }
    // Types `name` into the dialog's name box and presses its accept button.
    static void typeAndAccept(QWidget* w, const QString& name) {
        // The ASSERT macros return from the function they stand in, which is why these helpers
        // return void; a failure in here does not end the calling test by itself.
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // Found by the object name Qt gives the name box in its own widget dialog, so this works
        // just with that dialog and not with a native one.
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        static_cast<QDialog*>(d)->accept();
    }
    // Answers the replace question with the button captioned `caption`, and records the box.
    void answerQuestion(QWidget* w, const QString& caption) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        // The text and captions are recorded before the click closes the box. Captions are
        // compared with their "&" shortcut mark, so `caption` must include it.
        questions << box->text();
        questionButtons = captions(box);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == caption) b->click();
    }
    QTemporaryDir dir;
    ui::QtPrompter prompter;
    ui::FileDialogRequest request;
    QStringList questions;
    QStringList questionButtons;
};

TEST_F(WidgetFileDialog, SpeaksJapaneseAndShowsTheWholeTypeOfEachFile) {
    QStringList labels, buttons;
    int typeWidth = 0, typeNeeds = 0;
    // Starts as a mode other than the expected ResizeToContents, so the check fails if the answer
    // never reached the header.
    QHeaderView::ResizeMode typeMode = QHeaderView::Interactive;
    whenModal([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        for (QLabel* l : d->findChildren<QLabel*>()) labels << l->text();
        for (QPushButton* b : d->findChildren<QPushButton*>()) buttons << b->text();
        auto* list = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(list, nullptr);
        auto* model = qobject_cast<QFileSystemModel*>(list->model());
        ASSERT_NE(model, nullptr);
        const QModelIndex root = model->index(dir.path());
        // QFileSystemModel reads folders in the background, so the file's row may not be there yet
        // when the dialog appears. Without the wait there might be no type text to measure.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) > 0; }));
        // Lets the view lay out the new row and resize its header before the widths are read.
        QApplication::processEvents();
        // Section 2 is the type column of QFileSystemModel, after name and size.
        typeMode = list->header()->sectionResizeMode(2);
        typeWidth = list->header()->sectionSize(2);
        // QTreeView makes this method protected, while the base class has it public; hence the
        // cast.
        typeNeeds = static_cast<QAbstractItemView*>(list)->sizeHintForColumn(2);
        d->reject();
    });
    EXPECT_EQ(prompter.fileDialog(request), std::nullopt);
    EXPECT_TRUE(labels.contains(QStringLiteral("ファイル名(&N):")))
        << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("ファイルの種類:")))
        << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("保存(&S)")))
        << buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル")))
        << buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(typeMode, QHeaderView::ResizeToContents);
    // A width of 0 would mean nothing was measured, and the comparison after it would hold for no
    // reason.
    EXPECT_GT(typeNeeds, 0);
    EXPECT_GE(typeWidth, typeNeeds);
}

// Whether the name is typed with its extension or without, replacing the file is asked once,
// in Japanese, and いいえ goes back to the dialog.
TEST_F(WidgetFileDialog, ReplacingAFileIsAskedOnceWithOrWithoutTheExtension) {
    for (const char* typed : {"A", "A.VKR"}) {
        SCOPED_TRACE(typed);
        // The fixture lives through both rounds of the loop, so the first round's questions must
        // be removed before the second is counted.
        questions.clear();
        int shown = 0;
        // One handler serves both kinds of modal widget and arms itself for the next. For "A" the
        // course is: dialog, name typed, question answered いいえ, dialog again, same name, question
        // answered はい.
        std::function<void(QWidget*)> step = [&](QWidget* w) {
            if (qobject_cast<QFileDialog*>(w)) {
                if (++shown == 1) {
                    // Armed before the accept, because accepting opens the question, which blocks
                    // inside accept() until it is answered.
                    whenModal(step);
                    typeAndAccept(w, QString::fromLatin1(typed));
                } else {
                    // Back after いいえ, on the same file; this time replaced.
                    auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    // If the name box is not found, an empty text is compared, which fails the
                    // check without reading through a null pointer.
                    EXPECT_EQ(edit ? edit->text() : QString(), QStringLiteral("A.VKR"));
                    // The second question gets its own answer, because `step` would say いいえ again
                    // and the dialog would keep coming back.
                    whenModal(
                        [&](QWidget* box) { answerQuestion(box, QStringLiteral("はい(&Y)")); });
                    typeAndAccept(w, QString::fromLatin1(typed));
                }
            } else {
                // Armed for the dialog that becomes the active modal widget again once the
                // question is closed.
                whenModal(step);
                answerQuestion(w, QStringLiteral("いいえ(&N)"));
            }
        };
        whenModal(step);
        EXPECT_EQ(prompter.fileDialog(request), dir.filePath(QStringLiteral("A.VKR")));
        // Counts showings of the file dialog and not of the question box, so 2 means one return
        // after いいえ.
        EXPECT_EQ(shown, 2);
        ASSERT_EQ(questions.size(), 2);  // once per confirmed name: いいえ, then はい
        EXPECT_TRUE(questions[0].startsWith(QStringLiteral("A.VKR ")))
            << questions[0].toStdString();
        EXPECT_TRUE(questions[0].contains(QStringLiteral("置き換え")))
            << questions[0].toStdString();
        QStringList want{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")};
        want.sort();
        EXPECT_EQ(questionButtons, want);
    }
}

TEST_F(WidgetFileDialog, ANewNameGetsTheExtensionWithoutAQuestion) {
    int boxes = 0;
    // whenModal would not do here: it stops at the first modal widget, which is the file dialog.
    // This timer keeps looking and passes over everything but message boxes. Rejecting an
    // unexpected box lets the test go on to the count instead of waiting for an answer.
    QTimer watch;  // a question, were one asked, is counted and answered here
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->reject();
        }
    });
    watch.start();
    whenModal([&](QWidget* w) { typeAndAccept(w, QStringLiteral("B")); });
    // "B.VKR" does not exist, so the save has nothing to replace, even though confirmOverwrite is
    // set.
    EXPECT_EQ(prompter.fileDialog(request), dir.filePath(QStringLiteral("B.VKR")));
    // An open dialog adds the extension too, and never asks.
    request.save = false;
    request.confirmOverwrite = false;
    // "A.VKR" does exist, so typing "A" here would bring up the replace question if opening were
    // treated like saving.
    whenModal([&](QWidget* w) { typeAndAccept(w, QStringLiteral("A")); });
    EXPECT_EQ(prompter.fileDialog(request), dir.filePath(QStringLiteral("A.VKR")));
    // Checked once at the end, so the count covers both the save and the open dialog.
    EXPECT_EQ(boxes, 0);
}

}  // namespace
}  // namespace vekkura::testing
