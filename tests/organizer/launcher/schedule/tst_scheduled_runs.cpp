#include "tests/fixtures/emulator_standin/standin.h"
#include "tests/organizer/launcher/launcher_fixture.h"
#include "tests/organizer/launcher/wfx_builder.h"

#include <QElapsedTimer>

using namespace launcher;
using namespace launcher_test;

// The launcher's form with its real runner and the emulator stand-in, on a clock the
// test sets: a node scheduled for the current minute is started without a question.
class ScheduledRunsTest : public QObject {
    Q_OBJECT

    QString install_;

    // Polls until at least count records exist or ten seconds have passed. It returns whatever is
    // there by then, possibly fewer, so the caller has to check the size itself.
    QList<standin::Record> waitForRecords(int count) {
        QElapsedTimer clock;
        clock.start();
        QList<standin::Record> records;
        while ((records = standin::records(install_)).size() < count && clock.elapsed() < 10000)
            QTest::qWait(20);
        return records;
    }

private slots:
    void nodeScheduledForTheMinuteRunsUncounted() {
        resetSettings();
        install_ = wayfold_test::sandboxFolder() + "/Zentyr";
        const QByteArray emulator = QFile::encodeName(standin::install(install_));
        QVERIFY(!emulator.isEmpty());
        standin::clearRecords(install_);
        const quint8 on = organizer::nfScheduled;
        auto key = organizerKey();
        QVERIFY(key.writeString("Path2Zentyr", emulator));
        QVERIFY(key.writeString("ShowWelcomeBalloon", "no"));
        QVERIFY(key.writeInteger("Counter", 7));
        // Two of the five nodes are due at 10:15 on Monday, 2 March 2026. "Nightly" matches minute
        // 15, hour 10, day 2, month 3 and weekday 1; "Old style" lacks the flag but runs because
        // its schedule starts with "=". "Later" is due a minute after that, and the snippet and
        // the node without a macro must not start although their schedules match every minute.
        QVERIFY(key.writeString(
            "LastWFXFile",
            wfx_test::writeFile(
                "scheduled.wfx",
                wfx_test::fileBytes({
                    {1, "Nightly", "connect nightly", on, "Sure?", "15 10 2 3 1"},
                    {1, "Later", "connect later", on, {}, "16 * * * *"},
                    {1, "Snippet", "say hello", quint8(on | organizer::nfSnippet), {}, "* * * * *"},
                    {1, "Empty", "", on, {}, "* * * * *"},
                    {1, "Old style", "connect old", 0, {}, "=15 * * * *"},
                }))));

        LauncherFixture f;
        QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(10, 13, 40));
        // The lambda holds now by reference, so each later assignment to now moves the scheduler's
        // time.
        f.form->scheduler().setClock([&now] { return now; });
        f.form->FormCreate();
        QVERIFY(f.form->scheduler().isActive());

        now = QDateTime(QDate(2026, 3, 2), QTime(10, 14, 0, 5)); // aligns, runs nothing
        f.form->scheduler().SchedulerTimerTimer();
        // Waits before counting, since a run started by mistake might need a moment to leave its
        // record.
        QTest::qWait(200);
        QCOMPARE(standin::records(install_).size(), 0);

        now = QDateTime(QDate(2026, 3, 2), QTime(10, 15, 0, 2));
        f.form->scheduler().SchedulerTimerTimer();
        const auto records = waitForRecords(2);
        QCOMPARE(records.size(), 2); // "Nightly" and "Old style", started together
        // Looks for the text in each record's second file, the macro, and gives that record's
        // folder; an empty result means no run carried the text.
        const auto holds = [&](const char* text) {
            return standin::recordWhere(
                       records, [&](const standin::Record& r) { return r.file(1).contains(text); })
                .folder;
        };
        QVERIFY(!holds("connect nightly").isEmpty());
        QVERIFY(!holds("connect old").isEmpty());
        QVERIFY(platform::box_test::records().isEmpty()); // no question asked
        // The counter still has the 7 written above, so neither of the two runs was counted.
        QCOMPARE(organizerKey().readInteger("Counter").valueOr(-1), 7);
        QVERIFY(f.form->lastRunItemName().isEmpty());
        QCOMPARE(f.form->selectedNodeValue(), 0);

        // An early time-out in the same minute runs nothing again.
        now = QDateTime(QDate(2026, 3, 2), QTime(10, 15, 30));
        f.form->scheduler().SchedulerTimerTimer();
        QTest::qWait(200);
        QCOMPARE(standin::records(install_).size(), 2);
        QVERIFY(f.form->scheduler().isActive());
    }
};

WAYFOLD_TEST(ScheduledRunsTest)
#include "tst_scheduled_runs.moc"
