#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/run/launch.h"
#include "organizer/core/run/run_composer.h"
#include "organizer/core/tree/text_coding.h"
#include "platform/process_starter.h"
#include "platform/widgets/message_box.h"
#include "tests/fixtures/emulator_standin/standin.h"
#include "tests/organizer/core/fake_window_service.h"
#include "tests/organizer/core/recording_questions.h"
#include "tests/support/wayfold_test.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace organizer;

namespace {

// Composition as a run sees it: the node's stored macro, its name as log base.
class TestComposer : public MacroComposer {
public:
    explicit TestComposer(const ConnectionTree& tree) : tree_(tree) {}
    // Keeps the request so that a test can look at it afterwards, then builds the result from that
    // node alone: parent macros are not put in front, even when the request asks for the branch.
    // An empty logFilePath leaves the naming of the log to the launcher.
    ComposedMacro composeForRun(const ComposeRequest& request) override {
        lastRequest = request;
        const NodeId node = request.node;
        ComposedMacro m;
        // Macros are stored URL-encoded, as addNode does it, so the text is decoded here. The CR
        // LF added at the end is why the tests expect one more line end in the macro file than
        // they stored.
        m.text = UrlDecodeText(tree_.data(node).Macro) + "\r\n";
        m.logName = tree_.data(node).Name + '_';
        // A $LOGIT$ in the text asks for a log even when the node's flag does not. The marker
        // itself stays in the text.
        m.logIt = m.text.contains("$LOGIT$");
        m.logFilePath = logFilePath;
        return m;
    }
    QByteArray branchPath(NodeId node) override { return '\\' + tree_.data(node).Name; }
    ComposeRequest lastRequest;
    QByteArray logFilePath;

private:
    const ConnectionTree& tree_;
};

// The window of the node pages; it keeps what a run tells the user.
class TestHost : public RecordingQuestions<RunHost> {
public:
    // Tests set these two directly and can change them between runs of the same launcher. logBox
    // counts while pending is true; otherwise the node's stored flag decides about the log.
    bool pending = false;
    bool logBox = false;
    bool nodeEditsPending() override { return pending; }
    bool logSessionBoxChecked() override { return logBox; }
};

// A file that cannot be opened gives the same empty result as an empty file, so compare with text
// that is not empty.
QByteArray readFile(const QByteArray& path) {
    QFile f(nativePath(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture's lines with some lines replaced, each followed by CR LF.
QByteArray fixtureWith(const QList<QPair<QByteArray, QByteArray>>& replaced) {
    // Each pair holds a whole line as the fixture spells it, letter case and blanks included, and
    // its replacement. If a line is not found, a message is returned in place of the text, so the
    // comparison in the calling test fails and shows which line is missing.
    QFile f(standin::fixtureIni());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    // A line feed at the end of the file makes split give one more, empty piece. Left in, it would
    // become an extra blank line when the lines are joined again.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (const auto& [from, to] : replaced) {
        const qsizetype at = lines.indexOf(from);
        if (at < 0)
            return "fixture has no line " + from;
        lines[at] = to;
    }
    return lines.join("\r\n") + "\r\n";
}

// The colour set that addNode stores unless a test asks for another. cyanOnBlueCopy and some rows
// of colourChoiceAndPatchedKeys spell out the same colours as ini text, so whoever picks another
// schema here must change them too.
const QByteArray kCyanOnBlue = kBuiltInSchemas[3].colors;

// The copy of the fixture after a run with Cyan on Blue and no other setting.
QByteArray cyanOnBlueCopy(const QByteArray& confirmDisconnect = "on") {
    // The left side is the fixture's own spelling, the right side what the launcher writes:
    // "vtcolor = " comes back as "VTColor=". Besides the five colours, the three attribute
    // switches go on and the background goes off. ConfirmDisconnect is a parameter because a run
    // of several nodes with doNotPrompt turns it off.
    return fixtureWith({{"vtcolor = 255,255,255,0,0,128", "VTColor=0,216,216,0,0,216"},
                        {"VTBoldColor=255,255,0,0,0,128", "VTBoldColor=255,255,255,0,0,216"},
                        {"VTBlinkColor=0,255,255,0,0,128", "VTBlinkColor=216,216,0,0,0,216"},
                        {"VTReverseColor=0,0,128,255,255,255", "VTReverseColor=0,0,216,0,216,216"},
                        {"URLColor=255,0,255,0,0,128", "URLColor=216,0,216,0,0,216"},
                        {"EnableBoldAttrColor=off", "EnableBoldAttrColor=on"},
                        {"EnableBlinkAttrColor=off", "EnableBlinkAttrColor=on"},
                        {"EnableReverseAttrColor=off", "EnableReverseAttrColor=on"},
                        {"BGEnable=on", "BGEnable=off"},
                        {"ConfirmDisconnect=on", "ConfirmDisconnect=" + confirmDisconnect}});
}

} // namespace

class LaunchTest : public QObject {
    Q_OBJECT

    QString install_;
    QByteArray emulator_;
    std::unique_ptr<ConnectionTree> tree_;
    std::unique_ptr<TestComposer> composer_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<EmulatorLauncher> launcher_;
    FakeWindowService::Log windowLog_;
    // Borrowed: init moves the owning pointer into the launcher, so this one must not be used once
    // launcher_ is reset.
    FakeWindowService* windows_ = nullptr;

    // The work folders are found through this variable at the time of a run, so they can be moved
    // without a new launcher: runHandsOverFilesAndArguments calls this after init has already
    // built one.
    void useAppData(const QString& name) {
        const QString path = wayfold_test::sandboxFolder() + QLatin1Char('/') + name;
        qputenv("WAYFOLD_LOCAL_APPDATA", QFile::encodeName(path));
    }
    // Reads the variable back, so the expected path follows whatever useAppData set last. The
    // result ends in a slash, ready for a file name to be added.
    QByteArray workFolder(const char* sub) {
        return organizerPath(qEnvironmentVariable("WAYFOLD_LOCAL_APPDATA")) + "/Wayfold/" + sub +
               '/';
    }
    NodeId addNode(const QByteArray& name, const QByteArray& macro, quint8 flags = 0,
                   const QByteArray& colors = kCyanOnBlue) {
        rVTNodeData data;
        data.Name = name;
        data.Macro = UrlEncodeText(macro, true);
        data.Colors = colors;
        data.Flags = flags;
        // The level has to match the depth in the tree: children of the root get 1, and
        // branchRunComposedOverTheTree gives the node below such a child 2.
        data.Level = 1;
        return tree_->addChild(tree_->root(), data);
    }
    RunSettings settings() {
        RunSettings s;
        s.path2Zentyr = emulator_;
        return s;
    }
    // Returns no records at all when fewer than count arrive within 30 seconds, so a caller sees a
    // wrong size or empty values and does not hang. The count covers the whole test, since init
    // clears the records: once one run has been awaited, the next one needs a count of 2.
    QList<standin::Record> waitForRecords(int count) {
        if (!QTest::qWaitFor([&] { return standin::records(install_).size() >= count; }, 30000))
            return {};
        return standin::records(install_);
    }
    // The records of runs started together, in the order the runs took their run files:
    // the stand-in processes themselves may write their records in either order.
    QList<standin::Record> waitForRuns(int count) {
        QList<standin::Record> runs = waitForRecords(count);
        // The number in the file name gives the order of starts only as long as the counter does
        // not wrap between them: after 128 comes 1, which would sort first. That is why
        // counterWrapsAfter128 picks its two records by hand.
        std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
            return macroNumber(a) < macroNumber(b);
        });
        return runs;
    }
    // Takes the number out of the second argument, for example 12 from a path ending in
    // "/~macroC12.zys". It is compared as a number because as text 10 would sort before 9. A
    // missing argument or another file name gives 0.
    static int macroNumber(const standin::Record& r) {
        static const QRegularExpression number(QStringLiteral("/~macroC(\\d+)\\.zys$"));
        return number.match(QString::fromUtf8(r.args.value(1))).captured(1).toInt();
    }

private slots:
    void initTestCase() {
        // The blank in the folder name makes sure that the emulator is also started from a path
        // that needs care with blanks.
        install_ = wayfold_test::sandboxFolder() + QStringLiteral("/Zentyr Install");
        emulator_ = organizerPath(standin::install(install_));
        QVERIFY(!emulator_.isEmpty());
    }

    void init() {
        useAppData(QStringLiteral("App Data"));
        // QFile::copy does not overwrite, and some tests write an ini of their own, so the old
        // file has to go first.
        QFile::remove(install_ + QStringLiteral("/zentyr.ini"));
        QVERIFY(QFile::copy(standin::fixtureIni(), install_ + QStringLiteral("/zentyr.ini")));
        // waitForRecords counts from zero only if the records of the test before are gone.
        standin::clearRecords(install_);
        tree_ = std::make_unique<ConnectionTree>();
        composer_ = std::make_unique<TestComposer>(*tree_);
        host_ = std::make_unique<TestHost>();
        launcher_ = std::make_unique<EmulatorLauncher>(*tree_, *composer_, *host_);
        launcher_->setSettings(settings());
        // Short waits keep the tests quick. The limit for smart tiling stays far above the few
        // polls a test needs, so that a slow machine does not reach it by accident;
        // runAllTilingVariants lowers it to reach it on purpose.
        RunTiming timing;
        timing.titlePoll = 5;
        timing.tileDelay = 5;
        timing.smartTileLimit = 5000;
        launcher_->setTiming(timing);
        windowLog_ = {};
        auto windows = std::make_unique<FakeWindowService>(windowLog_);
        windows_ = windows.get();
        launcher_->setWindowService(std::move(windows));
        // Puts the starts into the same log that the fake window service gets, so that one list
        // shows how they fall between "minimize" and "tile". The connection ends with the
        // launcher.
        connect(launcher_.get(), &EmulatorLauncher::emulatorStarted, this,
                [this] { windowLog_.calls.append(QStringLiteral("start")); });
    }

    void cleanup() {
        // The launcher goes before its folders, so that a run still under way starts nothing more
        // while they are being deleted.
        launcher_.reset();
        QDir(wayfold_test::sandboxFolder() + QStringLiteral("/App Data")).removeRecursively();
        QDir(wayfold_test::sandboxFolder() + QStringLiteral("/appdata")).removeRecursively();
    }

    void runHandsOverFilesAndArguments_data() {
        // The folder name decides whether the run file paths hold blanks, and with that whether
        // the log path gets quotes.
        QTest::addColumn<QString>("appData");
        QTest::addColumn<bool>("logged");
        QTest::newRow("blank in paths, no log") << QStringLiteral("App Data") << false;
        QTest::newRow("blank in paths, log") << QStringLiteral("App Data") << true;
        QTest::newRow("no blanks, log") << QStringLiteral("appdata") << true;
    }
    void runHandsOverFilesAndArguments() {
        QFETCH(QString, appData);
        QFETCH(bool, logged);
        useAppData(appData);
        const NodeId node =
            addNode("web1", "connect 'host'\r\nwait 'login:'", logged ? nfLogSession : 0);
        QSignalSpy started(launcher_.get(), &EmulatorLauncher::emulatorStarted);
        QVERIFY(launcher_->RunConnectionMacro(true, false, node));
        QCOMPARE(started.size(), 1);

        // The counter of a new launcher starts at 1, so the names are known beforehand. The ini
        // and the macro of one run share their number.
        const QByteArray temp = workFolder("Temp_ZYS");
        const QByteArray ini = temp + "~ZYiniC1.ini";
        const QByteArray macro = temp + "~macroC1.zys";
        const QList<standin::Record> records = waitForRecords(1);
        QCOMPARE(records.size(), 1);
        const standin::Record& r = records.first();
        QCOMPARE(r.program, QByteArray("zyview.exe"));
        QCOMPARE(r.args.size(), logged ? 3 : 2);
        // The arguments arrive without quotes even where the path holds a blank: the quotes in the
        // parameter text only keep such a path in one piece on its way to the process.
        QCOMPARE(r.args[0], "/F=" + ini);
        QCOMPARE(r.args[1], "/M=" + macro);
        // The parameter text starts with a blank and has two blanks between /F and /M. Both run
        // files are quoted whether they need it or not, while the log path gets quotes only if it
        // holds a blank.
        QByteArray expected = " /F=\"" + ini + "\"  /M=\"" + macro + '"';
        if (logged) {
            const QByteArray logs = workFolder("Logs");
            QVERIFY(r.args[2].startsWith("/L=" + logs + "web1_"));
            // Cuts off the three characters "/L=" to get the bare path.
            const QByteArray log = r.args[2].mid(3);
            // The composer gave no path here, so the launcher makes up the name from the
            // composer's logName "web1_", 14 digits and the extension.
            QVERIFY(QRegularExpression(QStringLiteral("web1_\\d{14}\\.log$"))
                        .match(QString::fromLatin1(log))
                        .hasMatch());
            expected += " /L=" + QuoteIfSpaced(log);
            QVERIFY(QFile::exists(nativePath(log))); // the stand-in writes its log there
        }
        QCOMPARE(started.first().at(1).toByteArray(), expected);
        QCOMPARE(r.file(1), QByteArray("connect 'host'\r\nwait 'login:'\r\n"));
        QCOMPARE(r.file(0), cyanOnBlueCopy());

        // Composed macros can hold prompted passwords: owner-only folder and files.
        const auto ownerOnly =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        // A folder also needs the execute right to be entered; the files do without it. Qt reports
        // the rights twice, as Owner and as User, when the current user owns the file, so both
        // sets are expected.
        QCOMPARE(QFile::permissions(nativePath(temp)) & 0x7777,
                 ownerOnly | QFile::ExeOwner | QFile::ExeUser);
        QCOMPARE(QFile::permissions(nativePath(ini)), ownerOnly);
        QCOMPARE(QFile::permissions(nativePath(macro)), ownerOnly);
        QVERIFY(host_->asked.isEmpty());
    }

    void colourChoiceAndPatchedKeys_data() {
        // An empty colour set has two meanings. Normally the emulator's own values are written
        // back in the launcher's spelling, but while edits are pending schema 0 is used. A stored
        // set wins in both cases. With noColors the line stays just as the fixture spells it.
        QTest::addColumn<QByteArray>("colors");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("noColors");
        QTest::addColumn<QByteArray>("vtColorLine");
        const QByteArray schema0Line = "VTColor=0,0,0,255,255,216";
        QTest::newRow("stored set")
            << kCyanOnBlue << false << false << QByteArray("VTColor=0,216,216,0,0,216");
        QTest::newRow("no set: the emulator's own")
            << QByteArray() << false << false << QByteArray("VTColor=255,255,255,0,0,128");
        QTest::newRow("pending edits, no set: schema 0")
            << QByteArray() << true << false << schema0Line;
        QTest::newRow("pending edits, stored set")
            << kCyanOnBlue << true << false << QByteArray("VTColor=0,216,216,0,0,216");
        QTest::newRow("NoColors") << kCyanOnBlue << false << true
                                  << QByteArray("vtcolor = 255,255,255,0,0,128");
    }
    void colourChoiceAndPatchedKeys() {
        QFETCH(QByteArray, colors);
        QFETCH(bool, pending);
        QFETCH(bool, noColors);
        QFETCH(QByteArray, vtColorLine);
        host_->pending = pending;
        RunSettings s = settings();
        s.noColors = noColors;
        launcher_->setSettings(s);
        QVERIFY(launcher_->RunConnectionMacro(true, true, addNode("n", "x", 0, colors)));
        const QByteArray copy = waitForRecords(1).value(0).file(0);
        const QList<QByteArray> lines = copy.split('\n');
        // The patched line keeps its index, which shows that the launcher replaces lines where
        // they stand and does not append them. Splitting at the line feed leaves the CR on the
        // line, so the expected text needs one too.
        QCOMPARE(lines.at(6), vtColorLine + '\r'); // in place of the fixture's line
        QCOMPARE(lines.at(5), QByteArray("VTColorMode=1\r"));
        // This is checked for the NoColors row as well: the background goes off even when the
        // colours are left alone.
        QVERIFY(copy.contains("\r\nBGEnable=off\r\n"));
        QVERIFY(!copy.contains("EnableURLColor")); // the fixture lacks it: not added
        // The attribute switches go with the colours. They are turned on when colours are written
        // and stay off under noColors.
        QCOMPARE(copy.contains("EnableBoldAttrColor=on"), !noColors);
    }

    void editorFontReplacesVTFont() {
        RunSettings s = settings();
        s.useAsZYFont = true;
        s.editorFont = {"Courier New", 10, 204};
        launcher_->setSettings(s);
        QVERIFY(launcher_->RunConnectionMacro(true, true, addNode("n", "x")));
        // Points become pixels at 72 points to the inch, rounded, and the ini holds the height as
        // a negative number. At 96 pixels per inch 9 points give exactly 12, and 10 points give
        // 13.33, so 13.
        const int h = qRound(10.0 * ScreenPixelsPerInch() / 72.0);
        QVERIFY(waitForRecords(1).value(0).file(0).contains("\r\nVTFont=Courier New,0,-" +
                                                            QByteArray::number(h) + ",204\r\n"));
        QCOMPARE(vtFontValue({"Lucida Console", 9, 0}, 96), QByteArray("Lucida Console,0,-12,0"));
        QCOMPARE(vtFontValue({"X", 10, 0}, 96), QByteArray("X,0,-13,0"));

        // An ini without VTFont does not get one.
        QFile ini(install_ + QStringLiteral("/zentyr.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // VTFontSize begins with the same letters as VTFont, so a search by prefix would hit the
        // wrong key. The copy has to come back unchanged, which also shows that the node's colour
        // keys are not added to an ini that lacks them.
        ini.write("[Zentyr]\r\nVTFontSize=3\r\n");
        ini.close();
        QVERIFY(launcher_->RunConnectionMacro(true, true, addNode("m", "x")));
        QCOMPARE(waitForRecords(2).value(1).file(0), QByteArray("[Zentyr]\r\nVTFontSize=3\r\n"));
    }

    void pendingLogBoxDecidesLogging() {
        // While edits are pending, the box replaces the stored flag. Node n has no flag but the
        // box is ticked, so it gets the third argument, the log. Node m has the flag but the box
        // is clear, so it gets two. Node o has neither, yet its $LOGIT$ still brings the log.
        host_->pending = true;
        host_->logBox = true;
        QVERIFY(launcher_->RunConnectionMacro(true, true, addNode("n", "x")));
        host_->logBox = false;
        QVERIFY(launcher_->RunConnectionMacro(true, true, addNode("m", "x", nfLogSession)));
        QVERIFY(launcher_->RunConnectionMacro(true, true, addNode("o", "$LOGIT$")));
        const QList<standin::Record> r = waitForRuns(3);
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].args.size(), 3);
        QCOMPARE(r[1].args.size(), 2);
        QCOMPARE(r[2].args.size(), 3);
    }

    void composerGetsTheRunAndNamesTheLog() {
        const NodeId node = addNode("n", "x", nfLogSession);
        composer_->logFilePath = workFolder("Logs") + "named by macro.log";
        // The first argument arrives at the composer as wholeText and the second as branch. They
        // differ here so that a swap would show.
        QVERIFY(launcher_->RunConnectionMacro(false, true, node));
        QCOMPARE(composer_->lastRequest.node, node);
        QCOMPARE(composer_->lastRequest.wholeText, false);
        QCOMPARE(composer_->lastRequest.branch, true);
        QCOMPARE(composer_->lastRequest.logsFolder, workFolder("Logs"));
        QCOMPARE(composer_->lastRequest.path2Zentyr, emulator_);
        // A path named by the composer is passed on as it stands, with no digits or extension
        // added, and its blanks do not split it.
        QCOMPARE(waitForRecords(1).value(0).args.value(2), "/L=" + composer_->logFilePath);
    }

    void branchRunComposedOverTheTree() {
        // The real composer replaces TestComposer here, so markers are filled in and the macros
        // along the branch are joined. It needs a launcher of its own, because launcher_ is tied
        // to composer_.
        TreeRunComposer composer(*tree_, [] {
            MacroContext context;
            context.userName = "Tester";
            return context;
        });
        EmulatorLauncher launcher(*tree_, composer, *host_);
        launcher.setSettings(settings());
        launcher.setWindowService(std::make_unique<FakeWindowService>(windowLog_));
        const NodeId servers = addNode("Servers", "login $user$");
        rVTNodeData web;
        web.Name = "web 1";
        web.Macro = UrlEncodeText("connect $CONNECTION$ $LOGDIR$", true);
        web.Flags = nfLogSession;
        web.Level = 2;
        const NodeId node = tree_->addChild(servers, web);
        QVERIFY(launcher.RunConnectionMacro(true, true, node));
        const standin::Record r = waitForRecords(1).value(0);
        const QByteArray logs = workFolder("Logs");
        // The parent's macro comes first, then the node's own, each ended by CR LF. $user$ gives
        // "Tester" in lower case and $CONNECTION$ gives "web 1". The log name joins the names
        // along the branch with underscores.
        QCOMPARE(r.file(1), "login tester\r\nconnect web 1 " + logs + "\r\n");
        QVERIFY(r.args.value(2).startsWith("/L=" + logs + "Servers_web 1_"));
    }

    void counterWrapsAfter128() {
        // The numbers run from 1 to 128 and start again, so 130 calls end with 1 and 2. Index 127
        // holds the last number before the wrap.
        RunFileCounter counter;
        QList<int> taken;
        for (int i = 0; i < 130; ++i)
            taken.append(counter.take());
        QCOMPARE(taken.first(), 1);
        QCOMPARE(taken.at(127), 128);
        QCOMPARE(taken.at(128), 1);
        QCOMPARE(taken.at(129), 2);

        // Setting the counter to 128 makes the next run take 128 and the one after it 1, so two
        // runs are enough to see the wrap in the file names.
        launcher_->runFileCounter().set(128);
        const NodeId node = addNode("n", "x");
        QVERIFY(launcher_->RunConnectionMacro(true, true, node));
        QVERIFY(launcher_->RunConnectionMacro(true, true, node));
        const QList<standin::Record> r = waitForRecords(2);
        QCOMPARE(r.size(), 2);
        // The run files 128 and then 1, whichever of the two runs recorded first.
        const bool wrappedFirst = macroNumber(r[0]) == 1;
        const standin::Record& wrapped = r[wrappedFirst ? 0 : 1];
        QCOMPARE(macroNumber(r[wrappedFirst ? 1 : 0]), 128);
        QVERIFY(wrapped.args[0].endsWith("/~ZYiniC1.ini"));
        QVERIFY(wrapped.args[1].endsWith("/~macroC1.zys"));
    }

    void cleanUpByOwnPrefixes() {
        const QByteArray temp = DataFolder(kTempFolderName);
        QVERIFY(!temp.isEmpty());
        // Two of these names are the launcher's, with a C before the number, two have the number
        // right after the prefix, and two must survive both clean-ups. "~macroCx.zys" starts like
        // a run file but has no number. The upper-case ".INI" checks that the extension is matched
        // in any letter case.
        const QStringList names{QStringLiteral("~macroC1.zys"), QStringLiteral("~ZYiniC12.INI"),
                                QStringLiteral("~macro3.zys"),  QStringLiteral("~ZYini4.ini"),
                                QStringLiteral("~macroCx.zys"), QStringLiteral("keep.zys")};
        for (const QString& name : names) {
            QFile f(nativePath(temp) + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Sorted by name, so that the lists below can be compared as a whole.
        const auto remaining = [&] {
            return QDir(nativePath(temp)).entryList(QDir::Files, QDir::Name);
        };
        // The launcher's clean-up leaves the utility's files alone.
        QCOMPARE(DeleteRunFiles(temp, launcherRunFiles()), 2);
        QCOMPARE(remaining(),
                 (QStringList{QStringLiteral("keep.zys"), QStringLiteral("~ZYiniC12.INI"),
                              QStringLiteral("~macroC1.zys"), QStringLiteral("~macroCx.zys")}));
        launcher_->DeleteTempRunFiles();
        QCOMPARE(remaining(),
                 (QStringList{QStringLiteral("keep.zys"), QStringLiteral("~macroCx.zys")}));
    }

    void exportWritesMacroOnly() {
        const QByteArray file =
            organizerPath(wayfold_test::sandboxFolder()) + "/App Data/export/out.zys";
        // The file lies below "App Data", so cleanup removes it together with the work folders.
        QVERIFY(QDir().mkpath(nativePath(file.left(file.lastIndexOf('/')))));
        QSignalSpy started(launcher_.get(), &EmulatorLauncher::emulatorStarted);
        QVERIFY(launcher_->exportMacro(addNode("n", "send 'x'"), file));
        QCOMPARE(readFile(file), QByteArray("send 'x'\r\n"));
        QCOMPARE(started.size(), 0);
        // An export takes no number, so it does not shift the names of later runs.
        QCOMPARE(launcher_->runFileCounter().value(), 1);
        QVERIFY(QDir(nativePath(workFolder("Temp_ZYS"))).isEmpty());

        // Without a valid emulator path it shows the error and writes nothing.
        QFile::remove(nativePath(file));
        RunSettings s = settings();
        s.path2Zentyr = "/nowhere/zyview.exe";
        launcher_->setSettings(s);
        // The tree is new for each test, so the root's first child is the node added above. The
        // earlier export has just been deleted, so a file found now could only come from this
        // call.
        QVERIFY(!launcher_->exportMacro(tree_->child(tree_->root(), 0), file));
        QVERIFY(!QFile::exists(nativePath(file)));
        QCOMPARE(host_->last().text, QString::fromLatin1(kEmulatorMissingMessage));
    }

    void failuresAreReported() {
        const NodeId node = addNode("n", "x");
        // No emulator.
        RunSettings s = settings();
        s.path2Zentyr = "";
        launcher_->setSettings(s);
        QVERIFY(!launcher_->RunConnectionMacro(true, true, node));
        QCOMPARE(host_->last().kind, platform::BoxKind::Error);
        QCOMPARE(host_->last().text, QString::fromLatin1(kEmulatorMissingMessage));

        // An emulator that cannot be started.
        const QString broken = wayfold_test::sandboxFolder() + QStringLiteral("/broken");
        QDir().mkpath(broken);
        // A text file under the emulator's name gets past the check of the path but cannot be run,
        // so this failure comes from starting the process and not from looking for it.
        QFile exe(broken + QStringLiteral("/zyview.exe"));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write("not a program\n");
        exe.close();
        QVERIFY(QFile::copy(standin::fixtureIni(), broken + QStringLiteral("/zentyr.ini")));
        s.path2Zentyr = organizerPath(exe.fileName());
        launcher_->setSettings(s);
        QSignalSpy started(launcher_.get(), &EmulatorLauncher::emulatorStarted);
        // Drops the box shown for the failure above, so that the count of one belongs to this run
        // alone.
        host_->asked.clear();
        launcher_->RunConnectionMacro(true, true, node);
        QCOMPARE(started.size(), 0);
        QCOMPARE(host_->asked.size(), 1);
        QVERIFY(host_->last().text.startsWith(QStringLiteral("Wayfold failed to start \"") +
                                              exe.fileName() + QStringLiteral("\".")));

        // A Windows build of the emulator needs wine.
        if (platform::wineProgram().isEmpty()) {
            QVERIFY(exe.open(QIODevice::WriteOnly));
            // The letters MZ open a Windows program, and that is enough for the launcher to ask
            // for wine. Where wine is installed the message would not come, so this part runs only
            // without it.
            exe.write("MZ\x90");
            exe.close();
            launcher_->RunConnectionMacro(true, true, node);
            QCOMPARE(started.size(), 0);
            QVERIFY(host_->last().text.contains(QStringLiteral("wine")));
        }

        // No "zentyr.ini": the file error, and the macro written before stays.
        QFile::remove(broken + QStringLiteral("/zentyr.ini"));
        QVERIFY(!launcher_->RunConnectionMacro(true, true, node));
        QVERIFY(host_->last().text.startsWith(QStringLiteral("Cannot open file \"")));
        // value() is the number the next run will take, so the last run had one less. It is worked
        // out here because the count of earlier runs depends on whether the wine part was
        // executed.
        const QByteArray n = QByteArray::number(launcher_->runFileCounter().value() - 1);
        QVERIFY(QFile::exists(nativePath(workFolder("Temp_ZYS") + "~macroC" + n + ".zys")));
        QVERIFY(!QFile::exists(nativePath(workFolder("Temp_ZYS") + "~ZYiniC" + n + ".ini")));
    }

    void workFolderThatCannotBeMade() {
        const QString blocker = wayfold_test::sandboxFolder() + QStringLiteral("/blocked");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where the folder should be
        file.close();
        qputenv("WAYFOLD_LOCAL_APPDATA", QFile::encodeName(blocker));
        // The launcher makes its Wayfold folder below the app data folder, which cannot work below
        // a plain file. The message names that upper folder, where the attempt failed, and not the
        // work folder inside it.
        QVERIFY(!launcher_->RunConnectionMacro(true, true, addNode("n", "x")));
        QCOMPARE(host_->last().text,
                 QStringLiteral("Cannot create directory") + blocker + QStringLiteral("/Wayfold"));
    }

    void runAllPacesThenSmartTiles() {
        RunSettings s = settings();
        s.doNotPrompt = true;
        s.smartTile = true;
        launcher_->setSettings(s);
        int queries = 0;
        windows_->titles = [&] {
            // The second macro's window stays for a few polls.
            return ++queries < 4 ? QStringList{QStringLiteral("ZY Macro - ~macroC2.zys")}
                                 : QStringList{QStringLiteral("Other")};
        };
        const QList<NodeId> nodes{addNode("a", "1"), addNode("b", "2"), addNode("c", "3")};
        for (NodeId node : nodes)
            tree_->setSelected(node, true);
        QSignalSpy finished(launcher_.get(), &EmulatorLauncher::runAllFinished);
        // Called without a list, it runs the nodes selected in the tree. It returns while the run
        // is still under way; the rest needs the event loop, which finished.wait keeps going.
        QVERIFY(launcher_->runAllSelected());
        QVERIFY(launcher_->runAllActive());
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(windowLog_.calls.mid(0, 4),
                 (QStringList{QStringLiteral("minimize"), QStringLiteral("start"),
                              QStringLiteral("start"), QStringLiteral("start")}));
        QCOMPARE(windowLog_.calls.last(), QStringLiteral("tile"));
        // The first query settles a, whose file name is not among the titles. The second and third
        // still find b's window and the fourth does not, which makes 4. The fifth is for c.
        QCOMPARE(windowLog_.calls.count(QStringLiteral("titles")), 4 + 1); // c's name once
        QVERIFY(!launcher_->runAllActive());

        const QList<standin::Record> r = waitForRecords(3);
        QCOMPARE(r.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(r[i].args[1].endsWith("/~macroC" + QByteArray::number(i + 1) + ".zys"));
            QCOMPARE(r[i].file(1), QByteArray::number(i + 1) + "\r\n");
            // doNotPrompt turns ConfirmDisconnect off in the ini copies of a run of several nodes.
            QCOMPARE(r[i].file(0), cyanOnBlueCopy("off"));
        }
        // A single run afterwards keeps the emulator's own ConfirmDisconnect.
        QVERIFY(launcher_->RunConnectionMacro(true, true, nodes.first()));
        // The launcher still has doNotPrompt set at this point, so the value "on" shows that the
        // setting has no effect on a single run.
        QCOMPARE(waitForRecords(4).value(3).file(0), cyanOnBlueCopy("on"));
    }

    void runAllTilingVariants_data() {
        QTest::addColumn<bool>("doNotTile");
        QTest::addColumn<bool>("smartTile");
        QTest::addColumn<bool>("windowStays");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("tiled");
        const QString m = QStringLiteral("minimize"), s = QStringLiteral("start"),
                      t = QStringLiteral("tile");
        QTest::newRow("plain tiling") << false << false << false << QStringList{m, s, s, t} << true;
        // doNotTile wins over smartTile: the windows are not even minimized, and the run ends with
        // false.
        QTest::newRow("no tiling") << true << true << true << QStringList{s, s} << false;
        // The window of the first macro never goes away, so the limit runs out. The windows were
        // minimized by then, but they are not tiled and the run ends with false.
        QTest::newRow("smart tiling gives up")
            << false << true << true << QStringList{m, s, s} << false;
    }
    void runAllTilingVariants() {
        QFETCH(bool, doNotTile);
        QFETCH(bool, smartTile);
        QFETCH(bool, windowStays);
        QFETCH(QStringList, calls);
        QFETCH(bool, tiled);
        RunSettings s = settings();
        s.doNotTile = doNotTile;
        s.smartTile = smartTile;
        launcher_->setSettings(s);
        RunTiming timing;
        timing.titlePoll = 5;
        timing.tileDelay = 5;
        // Low enough to be reached quickly by the row whose window stays.
        timing.smartTileLimit = 60;
        launcher_->setTiming(timing);
        windows_->titles = [&] {
            return windowStays ? QStringList{QStringLiteral("~macroC1.zys")} : QStringList();
        };
        QSignalSpy finished(launcher_.get(), &EmulatorLauncher::runAllFinished);
        QVERIFY(launcher_->runAllSelected({addNode("a", "1"), addNode("b", "2")}));
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), tiled);
        // How many polls fit into the limit depends on the machine, so they are taken out before
        // the comparison.
        windowLog_.calls.removeAll(QStringLiteral("titles"));
        QCOMPARE(windowLog_.calls, calls);
    }

    void runAllPausesBetweenStarts() {
        RunSettings s = settings();
        // The interval counts in seconds. The first start comes at about 0 ms, the second at 1000
        // ms or later, and the run ends at 2000 ms or later.
        s.multiStartInterval = 1;
        s.doNotTile = true;
        launcher_->setSettings(s);
        QElapsedTimer clock;
        QList<qint64> at;
        connect(launcher_.get(), &EmulatorLauncher::emulatorStarted, this,
                [&] { at.append(clock.elapsed()); });
        QSignalSpy finished(launcher_.get(), &EmulatorLauncher::runAllFinished);
        clock.start();
        QVERIFY(launcher_->runAllSelected({addNode("a", "1"), addNode("b", "2")}));
        QVERIFY(finished.wait(30000));
        QCOMPARE(at.size(), 2);
        QVERIFY(at[1] - at[0] >= 1000);
        QVERIFY(clock.elapsed() >= 2000); // the last start is followed by the pause too
    }

    void runAllEndsCleanly() {
        // A node deleted during the pause: no further starts, no tiling.
        const QList<NodeId> nodes{addNode("a", "1"), addNode("b", "2"), addNode("c", "3")};
        QSignalSpy finished(launcher_.get(), &EmulatorLauncher::runAllFinished);
        QVERIFY(launcher_->runAllSelected(nodes));
        QVERIFY(!launcher_->runAllSelected(nodes)); // one at a time
        // The first start has already happened inside runAllSelected, so deleting b here falls
        // into the pause after it. The run ends at the missing node and does not skip it: c is not
        // started either.
        tree_->removeNode(nodes[1]);
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(windowLog_.calls,
                 (QStringList{QStringLiteral("minimize"), QStringLiteral("start")}));

        // The window closes during the pause: the launcher goes, nothing else starts.
        windowLog_.calls.clear();
        QVERIFY(launcher_->runAllSelected({nodes[0], nodes[2]}));
        launcher_.reset();
        // Lets the event loop run, so that a timer left over from the run would have the time to
        // fire and show up in the log.
        QTest::qWait(20);
        QCOMPARE(windowLog_.calls,
                 (QStringList{QStringLiteral("minimize"), QStringLiteral("start")}));
    }

    void runAllRefusesMoreThan128() {
        QList<NodeId> nodes;
        // The counter has 128 numbers, so the 129th macro would get the file names of the first
        // one in the same run.
        for (int i = 0; i < 129; ++i)
            nodes.append(addNode("n" + QByteArray::number(i), "x"));
        QVERIFY(!launcher_->runAllSelected(nodes));
        QCOMPARE(host_->last().kind, platform::BoxKind::Information);
        QCOMPARE(host_->last().text,
                 QStringLiteral("You can not run more than 128 macros at the same time."));
        // The refusal comes before anything else: no window is minimized and nothing is started.
        QVERIFY(windowLog_.calls.isEmpty());
    }

    void emulatorPaths() {
        // The program name is matched in any letter case, and the folder keeps its final slash.
        // Another file name gives an empty result.
        QCOMPARE(EmulatorDir("/opt/Zentyr/ZYView.EXE"), QByteArray("/opt/Zentyr/"));
        QCOMPARE(EmulatorIniPath("/opt/Zentyr/zyview.exe"), QByteArray("/opt/Zentyr/zentyr.ini"));
        QCOMPARE(EmulatorDir("/opt/Zentyr/other"), QByteArray());
        QVERIFY(!CygwinBinExists(emulator_)); // the fixture's CygwinDirectory is empty
        const QString cygwin = wayfold_test::sandboxFolder() + QStringLiteral("/cygwin");
        QDir().mkpath(cygwin + QStringLiteral("/bin"));
        // CygwinBinExists reads the ini beside the emulator, so a new ini is enough to change its
        // answer. The key is found in spite of the blanks around the equals sign. init puts the
        // fixture's ini back for the next test.
        QFile ini(install_ + QStringLiteral("/zentyr.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Zentyr]\r\nCygwinDirectory = " + organizerPath(cygwin) + "\r\n");
        ini.close();
        QVERIFY(CygwinBinExists(emulator_));
        // The blank in the ini path makes no difference, as that path is quoted anyway; the one in
        // the log path is what brings its quotes.
        QCOMPARE(emulatorParameters("/a b/i.ini", "/m.zys", "/l x.log"),
                 QByteArray(" /F=\"/a b/i.ini\"  /M=\"/m.zys\" /L=\"/l x.log\""));
        QCOMPARE(emulatorParameters("/i.ini", "/m.zys", "/l.log"),
                 QByteArray(" /F=\"/i.ini\"  /M=\"/m.zys\" /L=/l.log"));
    }
};

// Q_OBJECT stands in a .cpp file here, so the generated .moc has to be included after the class.
WAYFOLD_TEST(LaunchTest)
#include "tst_launch.moc"
