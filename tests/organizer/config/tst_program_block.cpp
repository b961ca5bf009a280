// The utility's start: the launcher gate, the installation check and the single instance.
#include "organizer/config/program_block.h"
#include "organizer/core/common/instances.h"
#include "platform/named_semaphore.h"
#include "platform/widgets/message_box.h"
#include "tests/support/fakes/fake_semaphores.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

using namespace config;
using platform::box_test::records;

// Runs the start sequence with its outside parts replaced: boxes are recorded, semaphores are
// fakes, and the installation check, launcher query and main run are lambdas that note how they
// were called.
class ProgramBlockTest : public QObject {
    Q_OBJECT
    platform::FakeSemaphores semaphores_;

private slots:
    void init() {
        platform::box_test::clear();
        organizer::setNamedSemaphores(&semaphores_);
    }
    // The fake belongs to this test object, so the global pointer must not outlive it.
    void cleanup() { organizer::setNamedSemaphores(nullptr); }

    // Only an exact "-open" as first argument, with a second argument and a running launcher, gets
    // past the gate. The other instance matters only after that.
    void startPaths_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("launcherRuns");
        QTest::addColumn<bool>("otherInstance");
        QTest::addColumn<int>("outcome");
        const int standalone = int(StartOutcome::Standalone);
        QTest::newRow("no arguments") << QStringList{} << true << false << standalone;
        QTest::newRow("-open alone") << QStringList{"-open"} << true << false << standalone;
        // The switch is compared with case: "-Open" is refused like any other word.
        QTest::newRow("-Open in other case")
            << QStringList{"-Open", "a.wfx"} << true << false << standalone;
        QTest::newRow("other first argument")
            << QStringList{"-edit", "a.wfx"} << true << false << standalone;
        QTest::newRow("launcher not running")
            << QStringList{"-open", "a.wfx"} << false << false << standalone;
        QTest::newRow("first instance with file")
            << QStringList{"-open", "a.wfx"} << true << false << int(StartOutcome::Ran);
        // Arguments after the second do not stop the start.
        QTest::newRow("first instance, new file") << QStringList{"-open", "-new_file", "extra"}
                                                  << true << false << int(StartOutcome::Ran);
        QTest::newRow("second instance")
            << QStringList{"-open", "-new_file"} << true << true << int(StartOutcome::HandedOver);
    }
    void startPaths() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, launcherRuns);
        QFETCH(bool, otherInstance);
        QFETCH(int, outcome);
        config_test::Buses buses;
        const QString semaphore = config_test::user() + QStringLiteral("WayfoldcSemaphore");
        // Stands for the other utility. The handle lives to the end of the test, so the name is
        // still taken when the outcome is checked.
        std::unique_ptr<platform::SemaphoreHandle> running;
        if (otherInstance)
            running = semaphores_.create(semaphore);

        int runs = 0;
        bool heldWhileRunning = false;
        QString askedFor;
        ProgramServices services;
        services.bus = &buses.utilityBus;
        services.userName = config_test::user();
        // The installation passes in every row, so the outcome depends only on the steps after it.
        services.checkInstallation = [](organizer::OrganizerMessages&) { return true; };
        services.launcherRunning = [&](const QString& user) {
            askedFor = user;
            return launcherRuns;
        };
        // Stands for the window loop. It returns 7, a value that neither other outcome uses, so
        // finding 7 in result.exitCode shows that the loop's own code was passed on; -1 means that
        // a message name was not registered in time.
        services.runFirstInstance = [&](organizer::OrganizerMessages& messages) {
            ++runs;
            heldWhileRunning = semaphores_.exists(semaphore);
            // The names are registered before the windows exist.
            return messages.isRegistered(organizer::Message::Shutdown) &&
                           messages.isRegistered(organizer::Message::Config)
                       ? 7
                       : -1;
        };
        // Connected before the run, since the hand-over is broadcast from inside runProgramBlock.
        QSignalSpy toLauncher(&buses.launcher, &organizer::OrganizerMessages::received);

        const ProgramResult result = runProgramBlock(arguments, services);
        QCOMPARE(int(result.outcome), outcome);
        switch (result.outcome) {
        case StartOutcome::Standalone:
            QCOMPARE(records().size(), 1);
            QCOMPARE(records().first().text,
                     QStringLiteral("ERROR: Wayfoldc is extension of Wayfold and cannot run as "
                                    "standalone program."));
            QCOMPARE(records().first().kind, platform::BoxKind::Error);
            // The refusal comes before the main run, and the exit code 1 sets it apart from a
            // hand-over, which ends with 0.
            QCOMPARE(runs, 0);
            QCOMPARE(result.exitCode, 1);
            break;
        case StartOutcome::Ran:
            QVERIFY(records().isEmpty());
            QCOMPARE(askedFor, config_test::user());
            QCOMPARE(runs, 1);
            // The name has to be taken for as long as the windows exist; otherwise a second start
            // in that time would also count as the first.
            QVERIFY(heldWhileRunning);
            QCOMPARE(result.exitCode, 7);
            QVERIFY(!semaphores_.exists(semaphore)); // released after the loop
            break;
        case StartOutcome::HandedOver: {
            // The running utility is told to come to the front; nobody sees a box.
            QVERIFY(records().isEmpty());
            QCOMPARE(runs, 0);
            QCOMPARE(result.exitCode, 0);
            // Exactly one message may leave the second instance. Both its numbers are 0: no sender
            // identity, and the code for coming to the front.
            const auto& sent = buses.utilityBus.sent();
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().name,
                     config_test::user() + QStringLiteral("WayfoldConfigMessage"));
            QCOMPARE(sent.first().wParam, 0u);
            QCOMPARE(sent.first().lParam, 0);
            // The bus record above shows only that the message was sent; this waits for it to
            // arrive at the other side.
            QTRY_COMPARE(toLauncher.size(), 1);
            QCOMPARE(toLauncher.first().at(0).value<organizer::Message>(),
                     organizer::Message::Config);
            QVERIFY(semaphores_.exists(semaphore)); // the running one still holds it
            break;
        }
        case StartOutcome::InstallationIncomplete:
            QFAIL("unexpected installation failure");
        }
    }

    // A failed installation check ends the start before the launcher is looked for, although the
    // arguments are valid.
    void incompleteInstallationEndsFirst() {
        config_test::Buses buses;
        int runs = 0;
        bool launcherAsked = false;
        ProgramServices services;
        services.bus = &buses.utilityBus;
        services.userName = config_test::user();
        // The check fails only if the shutdown name is already registered. If registration came
        // later, the lambda would return true, the start would go on and the expected outcome
        // would not be reached.
        services.checkInstallation = [](organizer::OrganizerMessages& messages) {
            // The check may broadcast with the utility's names.
            return !messages.isRegistered(organizer::Message::Shutdown);
        };
        // The assignment is also the return value: the call is noted and the launcher reported as
        // running.
        services.launcherRunning = [&](const QString&) { return launcherAsked = true; };
        services.runFirstInstance = [&](organizer::OrganizerMessages&) { return ++runs; };
        const ProgramResult result = runProgramBlock({"-open", "a.wfx"}, services);
        QCOMPARE(result.outcome, StartOutcome::InstallationIncomplete);
        QCOMPARE(runs, 0);
        QVERIFY(!launcherAsked);
        // An early end must leave no instance name behind, or the next start would take itself for
        // a second one.
        QVERIFY(!semaphores_.exists(config_test::user() + QStringLiteral("WayfoldcSemaphore")));
    }
};

WAYFOLD_TEST(ProgramBlockTest)
#include "tst_program_block.moc"
