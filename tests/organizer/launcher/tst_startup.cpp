/*
 * Pins down the start-up decision as a table of pure inputs and expected outcomes, with no
 * process, message bus or file system involved. Each row gives the arguments, whether this is the
 * first instance, the kill setting and whether the utility runs. The test feeds them to
 * decideStartup and compares every part of the returned plan with the row. The rows fall into
 * three groups: a first instance, a second one that hands over and ends, and a second one that
 * replaces the running launcher.
 */
#include "organizer/launcher/startup.h"
#include "tests/support/wayfold_test.h"

using namespace launcher;
using organizer::Message;

// The broadcasts column holds this list type, and Qt's test tables carry values by meta-type, so
// the type has to be declared before addColumn and QTEST use it.
Q_DECLARE_METATYPE(QList<StartupBroadcast>)
Q_DECLARE_METATYPE(std::optional<QString>)

class StartupDecisionTest : public QObject {
    Q_OBJECT
private slots:
    // Values in a row must follow the order of the addColumn calls. Qt checks their types, but
    // first, kill, utility and run are four bools side by side, so two swapped values would go
    // unnoticed and test another case.
    void plan_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("kill");
        QTest::addColumn<bool>("utility");
        QTest::addColumn<bool>("run");
        QTest::addColumn<QString>("flags"); // s = start-up mode, e = edit, b = loaded balloon
        QTest::addColumn<QString>("last");  // "LastWFXFile" written, "-" when not
        QTest::addColumn<QString>("toEdit");
        QTest::addColumn<QList<StartupBroadcast>>("broadcasts");

        const QString f = QStringLiteral("/file.wfx");
        const QString none = QStringLiteral("-");
        using L = QList<StartupBroadcast>;
        const StartupBroadcast kill{Message::Kill, 0};
        const StartupBroadcast runs{Message::Wayfold, 1};
        const StartupBroadcast toUtility{Message::Config, 1};

        QTest::newRow("first, no args")
            << QStringList{} << true << false << false << true << "" << none << none << L{};
        // The kill setting is on here, yet no Kill is expected: a first instance has nobody to
        // replace.
        QTest::newRow("first -startup") << QStringList{"-startup"} << true << true << false << true
                                        << "s" << none << none << L{};
        // The utility counts as running, but a first instance still takes the file itself: "last"
        // is set, "toEdit" stays absent and nothing is broadcast.
        QTest::newRow("first -open file")
            << QStringList{"-open", f} << true << true << true << true << "b" << f << none << L{};
        QTest::newRow("first -edit file")
            << QStringList{"-edit", f} << true << false << false << true << "e" << f << none << L{};
        QTest::newRow("first -open missing file")
            << QStringList{"-open", "/missing.wfx"} << true << false << false << true << "" << none
            << none << L{};
        QTest::newRow("first -OPEN capitals") << QStringList{"-OPEN", f} << true << false << false
                                              << true << "" << none << none << L{};
        // The argument count matters only to a first instance: with three arguments it starts
        // plainly and drops the file, while a second instance given the same shape of command
        // still hands the file over.
        QTest::newRow("first three args ignored") << QStringList{"-open", f, "x"} << true << false
                                                  << false << true << "" << none << none << L{};
        QTest::newRow("first -open without file")
            << QStringList{"-open"} << true << false << false << true << "" << none << none << L{};

        QTest::newRow("second, no args")
            << QStringList{} << false << false << false << false << "" << none << none << L{runs};
        QTest::newRow("second -startup") << QStringList{"-startup"} << false << false << false
                                         << false << "" << none << none << L{runs};
        QTest::newRow("second -open file") << QStringList{"-open", f} << false << false << false
                                           << false << "" << f << none << L{{Message::Wayfold, 3}};
        QTest::newRow("second -edit file") << QStringList{"-edit", f} << false << false << false
                                           << false << "" << f << none << L{{Message::Wayfold, 6}};
        QTest::newRow("second -open file, utility runs")
            << QStringList{"-open", f} << false << false << true << false << "" << none << f
            << L{toUtility};
        QTest::newRow("second three args still hand over")
            << QStringList{"-open", f, "extra"} << false << false << false << false << "" << f
            << none << L{{Message::Wayfold, 3}};
        // An unknown command with an existing file sends nothing at all, unlike a missing file,
        // which falls back to the same message as a start without arguments.
        QTest::newRow("second other command with file ends silently")
            << QStringList{"-view", f} << false << false << false << false << "" << none << none
            << L{};
        QTest::newRow("second -open missing file: already runs")
            << QStringList{"-open", "/missing.wfx"} << false << false << false << false << ""
            << none << none << L{runs};

        QTest::newRow("kill, no args")
            << QStringList{} << false << true << false << true << "" << none << none << L{kill};
        // The same argument gives a first instance start-up mode ("s"); a replacing launcher must
        // get no flag.
        QTest::newRow("kill -startup has no delay")
            << QStringList{"-startup"} << false << true << false << true << "" << none << none
            << L{kill};
        QTest::newRow("kill -open file") << QStringList{"-open", f} << false << true << false
                                         << true << "b" << f << none << L{kill};
        QTest::newRow("kill -edit file") << QStringList{"-edit", f} << false << true << false
                                         << true << "e" << f << none << L{kill};
        // Lists compare in order, so Kill has to come before the Config message. The new launcher
        // keeps running, but the file goes to the utility, hence no "b" flag and no "last".
        QTest::newRow("kill -open file, utility runs")
            << QStringList{"-open", f} << false << true << true << true << "" << none << f
            << L{kill, toUtility};
        QTest::newRow("kill -edit file, utility runs")
            << QStringList{"-edit", f} << false << true << true << true << "" << none << f
            << L{kill, toUtility};
    }

    void plan() {
        QFETCH(QStringList, args);
        QFETCH(bool, first);
        QFETCH(bool, kill);
        QFETCH(bool, utility);
        StartupInput in;
        in.args = args;
        in.firstInstance = first;
        in.kill2ndInstance = kill;
        // Exactly one path exists for the decision, so "/missing.wfx" is missing on every machine
        // and the disk is never consulted.
        in.fileExists = [](const QString& p) { return p == QLatin1String("/file.wfx"); };
        in.utilityRunning = [utility] { return utility; };
        const StartupPlan p = decideStartup(in);

        QTEST(p.runApplication, "run");
        // The three booleans are folded into one string, always in the order s, e, b; a row
        // expecting several letters must list them in that order.
        QString flags;
        if (p.startupMode)
            flags += 's';
        if (p.editAfterStart)
            flags += 'e';
        if (p.showLoadedBalloon)
            flags += 'b';
        QTEST(flags, "flags");
        // The dash stands for an absent value, so a plan that sets an empty string fails instead
        // of passing as "not written".
        QTEST(p.lastWFXFile.value_or(QStringLiteral("-")), "last");
        QTEST(p.wfxFile2Edit.value_or(QStringLiteral("-")), "toEdit");
        QTEST(p.broadcasts, "broadcasts");
    }
};

WAYFOLD_TEST(StartupDecisionTest)
#include "tst_startup.moc"
