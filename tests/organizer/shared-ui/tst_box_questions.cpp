/*
 * Puts rule messages through BoxQuestions and compares the recorded box with what was asked. The
 * box test hooks supply the user's choice and keep a record of each box, so nothing waits for a
 * click. Both the hooks' records and answers are shared state, which is why they are cleared
 * before each test.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/shared-ui/box_questions.h"
#include "platform/widgets/message_box.h"

#include <QWidget>

using namespace organizer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;
namespace box_test = platform::box_test;

// The rules' messages reach the user as boxes: the caption of their kind, the text read
// in the code page, the rule's buttons, and the user's choice back to the rule.
class TestBoxQuestions : public QObject {
    Q_OBJECT
private slots:
    void init() { box_test::clear(); }

    // Captions do not simply repeat the kind: Confirmation gives "Confirm", and Plain gives the
    // program's name. The choices vary with the buttons so that a fixed return value would fail.
    void questionsBecomeBoxes_data() {
        QTest::addColumn<BoxKind>("kind");
        QTest::addColumn<BoxButtons>("buttons");
        QTest::addColumn<BoxResult>("choice");
        QTest::addColumn<QString>("caption");
        QTest::newRow("error") << BoxKind::Error << BoxButtons::Ok << BoxResult::Ok << "Error";
        QTest::newRow("warning, declined")
            << BoxKind::Warning << BoxButtons::YesNo << BoxResult::No << "Warning";
        QTest::newRow("confirmation, cancelled")
            << BoxKind::Confirmation << BoxButtons::OkCancel << BoxResult::Cancel << "Confirm";
        QTest::newRow("information")
            << BoxKind::Information << BoxButtons::Ok << BoxResult::Ok << "Information";
        QTest::newRow("plain") << BoxKind::Plain << BoxButtons::Ok << BoxResult::Ok << "Wayfold";
    }
    void questionsBecomeBoxes() {
        QFETCH(BoxKind, kind);
        QFETCH(BoxButtons, buttons);
        QFETCH(BoxResult, choice);
        QFETCH(QString, caption);
        QWidget window;
        BoxQuestions questions(&window);
        // The answer must be set before ask, which returns only when the box has been answered.
        box_test::answer(choice);
        // "\xe9" is é in the code page.
        QCOMPARE(questions.ask(kind, "Caf\xe9 closed?", buttons), choice);
        const auto records = box_test::records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].kind, kind);
        QCOMPARE(records[0].caption, caption);
        QCOMPARE(records[0].text, QString::fromUtf8("Café closed?"));
        QCOMPARE(records[0].buttons, buttons);
    }

    void tellShowsOnlyOk() {
        // Built without a parent window, so a message can also be told when there is none.
        BoxQuestions questions;
        questions.tell(BoxKind::Error, "Cannot create directory/x");
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().buttons, BoxButtons::Ok);
        QCOMPARE(box_test::last().text, QString("Cannot create directory/x"));
    }
};

WAYFOLD_TEST(TestBoxQuestions)
#include "tst_box_questions.moc"
