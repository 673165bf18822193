// The spin edit: free text while focused, a change signal per change, the exit clamp, steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

#include <string>
#include <vector>

#include "tests/app/widgets/widget_host.h"
#include "app/widgets/spin_edit.h"

namespace vekkura::testing {
namespace {

using ui::SpinEdit;

// Checks a numeric edit field through a live, focused widget: keys, program writes and focus
// changes go in, and the order of its signals is read from one log. A changed signal adds the text
// as it stands at that moment, and an exited signal adds it with "exit " in front, so one
// comparison proves both content and order. Tests about leaving the field clear the log after
// typing. The range is 1 to 999, and the field starts focused with its text, 10, selected.
class SpinEditTest : public WidgetHost {
protected:
    void SetUp() override {
        spin = new SpinEdit(&host);
        spin->setGeometry(35, 5, 45, 22);
        spin->setRange(1, 999);
        spin->setValue(10);
        other = new QLineEdit(&host);
        other->setGeometry(100, 5, 80, 22);
        // Connected after the range and value are set, so the log starts empty instead of with
        // "10".
        QObject::connect(spin, &SpinEdit::changed, [this] { log.push_back(spin->text()); });
        QObject::connect(spin, &SpinEdit::exited,
                         [this] { log.push_back("exit " + spin->text()); });
        showHost();
        spin->setFocus();
        ASSERT_TRUE(spin->lineEdit()->hasFocus());
        // The first typed character replaces the selected 10 instead of being added to it.
        spin->lineEdit()->selectAll();
    }
    // Moves the focus to a sibling in the same window, which the field takes as an exit, unlike a
    // switch to another window.
    void leave() {
        other->setFocus();
        ASSERT_TRUE(other->hasFocus());
    }
    QString shown() const { return spin->lineEdit()->text(); }

    SpinEdit* spin = nullptr;
    QLineEdit* other = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(SpinEditTest, EveryTypedCharacterRaisesChanged) {
    typeChars("150");
    EXPECT_EQ(log, (Log{"1", "15", "150"}));
    EXPECT_EQ(shown(), QStringLiteral("150"));
}

TEST_F(SpinEditTest, AnyTextStandsWhileTheFieldHasTheFocus) {
    typeChars("0");
    EXPECT_EQ(spin->text(), "0");
    typeChars("1500");
    EXPECT_EQ(spin->text(), "01500");
    for (int i = 0; i < 5; ++i) typeKey(Qt::Key_Backspace);
    EXPECT_EQ(spin->text(), "");
    typeChars("-");
    EXPECT_EQ(spin->text(), "-");
    // One signal for "0", four for "1500", five for the backspaces and one for "-".
    EXPECT_EQ(log.size(), 11u);
}

TEST_F(SpinEditTest, ExitPullsANumberIntoTheRangeAfterTheExitSlots) {
    struct Case {
        const char* typed;
        Log after;  // the log from the exit on
    };
    const Case cases[] = {
        {"1500", {"exit 1500", "999"}},
        {"0", {"exit 0", "1"}},
        {"-5", {"exit -5", "1"}},
        {"999", {"exit 999"}},
        {"-", {"exit -"}},  // no number: left alone
        {"1.5", {"exit 1.5"}},
        {"99999999999", {"exit 99999999999"}},  // beyond 32 bits is no number either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        spin->setFocus();
        spin->lineEdit()->selectAll();
        typeChars(c.typed);
        // Drops the signals of the typing: what remains for 1500 is the exit, then the clamp's own
        // change to 999.
        log.clear();
        leave();
        EXPECT_EQ(log, c.after);
    }
}

TEST_F(SpinEditTest, ExitReadsTheTextTheExitSlotsLeft) {
    // Qt calls slots in the order they were connected, so the fixture logs "exit 7" before this
    // one writes 5000. The clamp then works on 5000, not on 7.
    QObject::connect(spin, &SpinEdit::exited, [this] { spin->setText("5000"); });
    typeChars("7");
    log.clear();
    leave();
    EXPECT_EQ(log, (Log{"exit 7", "5000", "999"}));
}

TEST_F(SpinEditTest, ActivatingAnotherWindowIsNoExit) {
    typeChars("1500");
    log.clear();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // A clamp without an exit would show here too, as a change to 999.
    EXPECT_EQ(log, Log{});
}

TEST_F(SpinEditTest, DestroyedWhileFocusedRaisesNothing) {
    typeKey(Qt::Key_Backspace);
    log.clear();
    delete spin;
    spin = nullptr;
    EXPECT_TRUE(log.empty());
}

TEST_F(SpinEditTest, WritingTheSameTextDoesNothing) {
    log.clear();
    spin->setText("10");
    spin->setValue(10);
    EXPECT_EQ(log, Log{});
    // Texts are compared, not numbers: 010 is still ten, yet it counts as a change.
    spin->setText("010");
    EXPECT_EQ(log, Log{"010"});
    // Bytes of a loaded file are kept as they are, even with no Unicode form.
    spin->setText("1\x81");
    EXPECT_EQ(spin->text(), "1\x81");
}

TEST_F(SpinEditTest, EnterAndOtherCharactersAreDropped) {
    typeChars("1a");
    typeKey(Qt::Key_Return);
    typeKey(Qt::Key_Enter);
    typeText(QStringLiteral("２"));
    typeText(QStringLiteral(" "));
    commitInput(QStringLiteral("３"));
    typeChars("+-.2");
    EXPECT_EQ(spin->text(), "1+-.2");
    typeKey(Qt::Key_Home);
    typeKey(Qt::Key_Delete);
    EXPECT_EQ(spin->text(), "+-.2");
    // Dropped input leaves no entry; the last one comes from Delete taking the leading 1.
    EXPECT_EQ(log, (Log{"1", "1+", "1+-", "1+-.", "1+-.2", "+-.2"}));
}

TEST_F(SpinEditTest, ChangeSlotThatWritesTheTextRunsNested) {
    int depth = 0;
    Log nested;
    QObject::connect(spin, &SpinEdit::changed, [&] {
        ++depth;
        nested.push_back(std::to_string(depth) + ":" + spin->text());
        if (spin->text() == "05") spin->setText("5");
        --depth;
    });
    typeChars("05");
    // The number before the colon is the nesting depth: the write of "5" raises its signal while
    // the slot for "05" is still running.
    EXPECT_EQ(nested, (Log{"1:0", "1:05", "2:5"}));
    EXPECT_EQ(spin->text(), "5");
    EXPECT_EQ(shown(), QStringLiteral("5"));
    typeChars("1");
    EXPECT_EQ(spin->text(), "51");
}

TEST_F(SpinEditTest, StepsMoveByOneWithinTheRange) {
    struct Case {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    // The text is brought into the range before the step: 1500 becomes 999, then 998, while
    // stepping first would give 1499 and end at 999. Text that is no number steps from the
    // minimum, so an empty field goes up to 2.
    const Case cases[] = {
        {"10", Qt::Key_Up, "11"}, {"10", Qt::Key_Down, "9"},     {"999", Qt::Key_Up, "999"},
        {"1", Qt::Key_Down, "1"}, {"1500", Qt::Key_Down, "998"}, {"0", Qt::Key_Up, "2"},
        {"", Qt::Key_Up, "2"},    {"x", Qt::Key_Down, "1"},      {"007", Qt::Key_Up, "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.key == Qt::Key_Up ? " up" : " down"));
        spin->setText(c.from);
        typeKey(c.key);
        EXPECT_EQ(spin->text(), c.to);
    }
    // The buttons step the same way and leave the focus where it was.
    const auto buttons = spin->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    spin->setText("10");
    // Told apart by their arrows, so the order of the children does not matter.
    QToolButton* up = buttons[0]->arrowType() == Qt::UpArrow ? buttons[0] : buttons[1];
    QToolButton* down = up == buttons[0] ? buttons[1] : buttons[0];
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(spin->text(), "11");
    EXPECT_TRUE(spin->lineEdit()->hasFocus());
}

}  // namespace
}  // namespace vekkura::testing
