#include "tests/support/wayfold_test.h"

#include "organizer/core/common/user_questions.h"

using namespace organizer;
using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;

class TestUserQuestions : public QObject {
    Q_OBJECT
private slots:
    // A rule that runs where nobody can be asked (a test, a tool without a window) gets
    // the answer of a box closed without a choice: it never overwrites, expands or
    // deletes on its own.
    void nobodyToAskDeclines_data() {
        QTest::addColumn<BoxButtons>("buttons");
        QTest::addColumn<BoxResult>("answer");
        QTest::newRow("overwrite?") << BoxButtons::YesNo << BoxResult::No;
        QTest::newRow("expand the selection?") << BoxButtons::OkCancel << BoxResult::Cancel;
        QTest::newRow("save first?") << BoxButtons::YesNoCancel << BoxResult::Cancel;
        QTest::newRow("a message") << BoxButtons::Ok << BoxResult::Ok;
    }
    void nobodyToAskDeclines() {
        QFETCH(BoxButtons, buttons);
        QFETCH(BoxResult, answer);
        UserQuestions nobody;
        QCOMPARE(nobody.ask(BoxKind::Warning, "Go on?", buttons), answer);
    }
};

WAYFOLD_TEST(TestUserQuestions)
#include "tst_user_questions.moc"
