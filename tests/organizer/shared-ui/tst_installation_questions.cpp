/*
 * Asks both installation questions with each answer and checks the box shown and the result
 * returned. The choice is scripted beforehand through the box test hooks, which also record the
 * box for comparison.
 */
#include "tests/support/wayfold_test.h"

#include "organizer/shared-ui/installation_questions.h"
#include "platform/widgets/message_box.h"

using namespace organizer;
using platform::BoxResult;
namespace box_test = platform::box_test;

// The installation check's questions are boxes with OK and Cancel, of the kind the
// question's error flag says; only OK lets the check go on.
class TestInstallationQuestions : public QObject {
    Q_OBJECT
private slots:
    // Drops records of earlier tests, as the count of one box below depends on an empty list.
    void init() { box_test::clear(); }

    // All four combinations are listed, because the result must follow the button alone and the
    // kind of box must not affect it.
    void questionsAreOkCancelBoxes_data() {
        QTest::addColumn<bool>("corrupted");
        QTest::addColumn<BoxResult>("choice");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("corrupted, OK") << true << BoxResult::Ok << true;
        QTest::newRow("corrupted, cancelled") << true << BoxResult::Cancel << false;
        QTest::newRow("close the utility, OK") << false << BoxResult::Ok << true;
        QTest::newRow("close the utility, cancelled") << false << BoxResult::Cancel << false;
    }
    void questionsAreOkCancelBoxes() {
        QFETCH(bool, corrupted);
        QFETCH(BoxResult, choice);
        QFETCH(bool, goesOn);
        // Bound by reference to one of the two constants, so the box is compared with the very
        // text that was asked.
        const InstallationQuestion& question =
            corrupted ? kCorruptedInstallationQuestion : kCloseConfigurationQuestion;
        box_test::answer(choice);
        QCOMPARE(askInstallationQuestion(question), goesOn);
        QCOMPARE(box_test::records().size(), 1);
        const platform::BoxRecord box = box_test::last();
        QCOMPARE(box.text, QString::fromLatin1(question.text));
        QCOMPARE(box.caption, corrupted ? QString("Error") : QString("Information"));
        QCOMPARE(box.kind, corrupted ? platform::BoxKind::Error : platform::BoxKind::Information);
        QCOMPARE(box.buttons, platform::BoxButtons::OkCancel);
    }
};

WAYFOLD_TEST(TestInstallationQuestions)
#include "tst_installation_questions.moc"
