#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/colors.h"
#include "organizer/launcher/tray/menu_level_list.h"
#include "tests/fixtures/emulator_standin/standin.h"
#include "tests/organizer/launcher/launcher_fixture.h"
#include "tests/organizer/launcher/wfx_builder.h"

#include <QElapsedTimer>

#include <limits>

using namespace launcher;
using namespace launcher_test;
using platform::BoxResult;

class LauncherClickRunTest : public QObject {
    Q_OBJECT

    QString install_;
    QByteArray emulator_;

    void prepare(const QList<wfx_test::Rec>& recs) {
        resetSettings();
        install_ = wayfold_test::sandboxFolder() + "/Zentyr";
        emulator_ = QFile::encodeName(standin::install(install_));
        QVERIFY(!emulator_.isEmpty());
        standin::clearRecords(install_);
        auto key = organizerKey();
        QVERIFY(key.writeString("Path2Zentyr", emulator_));
        QVERIFY(key.writeString("ShowWelcomeBalloon", "no"));
        QVERIFY(key.writeString("LastWFXFile",
                                wfx_test::writeFile("run.wfx", wfx_test::fileBytes(recs))));
    }

    // Waits up to ten seconds for count records in total. The number includes earlier runs of the
    // same test, so the second run is awaited with 2 and not with 1.
    QList<standin::Record> waitForRecords(int count) {
        QElapsedTimer clock;
        clock.start();
        QList<standin::Record> records;
        while ((records = standin::records(install_)).size() < count && clock.elapsed() < 10000)
            QTest::qWait(20);
        return records;
    }

    // The folder for the launcher's run files, below XDG_DATA_HOME. The closing slash is part of
    // the result, as callers append bare file names.
    QByteArray tempFolder() {
        return QFile::encodeName(qEnvironmentVariable("XDG_DATA_HOME")) + "/Wayfold/Temp_ZYS/";
    }

private slots:
    void clickRunsTheBranchInTheEmulator() {
        // The hidden record sits between parent and child to tell two numberings apart: "web 1" is
        // the second node shown, hence "M_1", but the third record in the file, hence position 3.
        prepare({{1, "Servers", "connect host"},
                 {2, "Hidden", "$HIDE$"},
                 {2,
                  "web 1",
                  "login web1",
                  organizer::nfLogSession,
                  {},
                  {},
                  organizer::kBuiltInSchemas[3].colors}});
        LauncherFixture f;
        f.form->FormCreate();
        QAction* item = f.item("M_1");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("web 1"));
        QVERIFY(item->isEnabled());
        item->trigger();

        const auto records = waitForRecords(1);
        QCOMPARE(records.size(), 1);
        const standin::Record& r = records[0];
        QCOMPARE(r.args.size(), 3);
        // The numbers in the file names count the runs from 0, so this first run gets ~ZYini0.ini
        // and ~macro0.zys.
        QCOMPARE(r.args[0], "/F=" + tempFolder() + "~ZYini0.ini");
        QCOMPARE(r.args[1], "/M=" + tempFolder() + "~macro0.zys");
        QVERIFY(r.args[2].startsWith("/L="));
        QVERIFY(r.args[2].endsWith(".log"));
        // The whole branch, ancestors first.
        const QByteArray macro = r.file(1);
        QVERIFY2(macro.indexOf("connect host") >= 0 &&
                     macro.indexOf("connect host") < macro.indexOf("login web1"),
                 macro.constData());
        // Only the record's own colours, switches spelt "On".
        const QByteArray ini = r.file(0);
        QVERIFY(ini.contains("EnableBoldAttrColor=On"));
        QVERIFY(ini.contains("BGEnable=off"));

        // Counted, remembered and stored; the position counts the hidden record.
        QCOMPARE(f.form->lastRunItemName(), QByteArray("M_1"));
        QCOMPARE(f.form->selectedNodeValue(), 3);
        auto key = organizerKey();
        QCOMPARE(key.readInteger("Counter").valueOr(-1), 1);
        QCOMPARE(key.readInteger("SelectedNodeIndex").valueOr(-1), 3);
        QCOMPARE(key.readInteger("RunWFXfn").valueOr(-1), 1);

        // The double-click repeat runs it again without counting.
        QVERIFY(key.writeString("DblClickActionStr", "start last executed macro"));
        // The new double-click action takes effect through a reload, which also forgets the last
        // run item; that is why the next double-click has nothing to repeat.
        f.utility->broadcast(organizer::Message::RereadConfig);
        QTRY_COMPARE(f.form->reloadCount(), 1);
        emit f.tray.doubleClicked(); // emptied by the reload: nothing runs
        QCOMPARE(standin::records(install_).size(), 1);
        f.item("M_1")->trigger();
        waitForRecords(2);
        emit f.tray.doubleClicked();
        const auto again = waitForRecords(3);
        QCOMPARE(again.size(), 3);
        // The third run, so its macro file has number 2.
        QCOMPARE(again[2].args[1], "/M=" + tempFolder() + "~macro2.zys");
        // Two clicks were counted and the repeat was not: three records, but a counter of 2.
        QCOMPARE(key.readInteger("Counter").valueOr(-1), 2);

        // Closing deletes the launcher's run files.
        f.form->close();
        QVERIFY(!QFile::exists(QString::fromLocal8Bit(tempFolder() + "~macro0.zys")));
    }

    // Takes a node through the list that replaces a long level, from the row to the macro in the
    // emulator, to show that row, item name and stored position agree.
    void rowOfALongLevelRunsItsNode() {
        QList<wfx_test::Rec> recs;
        for (int i = 0; i < kMaxMenuItems + 100; ++i)
            recs.append({1, "host " + QByteArray::number(i), "login " + QByteArray::number(i)});
        prepare(recs);
        QVERIFY(organizerKey().writeInteger("NoPopups", 1));
        LauncherFixture f;
        f.form->FormCreate();
        auto* view = f.form->menu()->findChild<MenuLevelView*>(QStringLiteral("connectionList"));
        QVERIFY(view);
        // Every record is at level 1 and none is hidden, so row and node index are both 1042. The
        // stored position counts from 1 and becomes 1043.
        const QModelIndex row = view->model()->index(1042, 0);
        QCOMPARE(row.data().toString(), QStringLiteral("host 1042"));
        f.form->menu()->popup(QPoint(0, 0));
        QTRY_VERIFY(view->isVisible());
        view->setFocus();
        view->setCurrentIndex(row);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!f.form->menu()->isVisible());

        const auto records = waitForRecords(1);
        QCOMPARE(records.size(), 1);
        const QByteArray macro = records[0].file(1);
        QVERIFY2(macro.contains("login 1042"), macro.constData());
        QCOMPARE(f.form->lastRunItemName(), QByteArray("M_1042"));
        QCOMPARE(f.form->selectedNodeValue(), 1043);
    }

    // Runs the same item twice, first answering the question with Cancel and then with Ok. The
    // answer is set before trigger because the question comes up while trigger is running.
    void cancelledRunIsNotCounted() {
        prepare({{1, "Ask", "go", 0, "Sure?"}});
        LauncherFixture f;
        f.form->FormCreate();
        platform::box_test::answer(BoxResult::Cancel);
        f.item("M_0")->trigger();
        QCOMPARE(platform::box_test::last().text, QStringLiteral("Sure?\rPress Ok to continue."));
        QVERIFY(f.form->lastRunItemName().isEmpty());
        // A counter that was never written and one that holds 0 both mean that nothing was
        // counted.
        QVERIFY(!organizerKey().valueExists("Counter") ||
                organizerKey().readInteger("Counter").valueOr(0) == 0);
        QCOMPARE(standin::records(install_).size(), 0);

        platform::box_test::answer(BoxResult::Ok);
        f.item("M_0")->trigger();
        waitForRecords(1);
        QCOMPARE(f.form->lastRunItemName(), QByteArray("M_0"));
    }

    // Starts with the counter at the largest int, where adding one would overflow. The run itself
    // still takes place, which waitForRecords gives time for, and the value stays as it was.
    void counterStopsAtItsLimit() {
        prepare({{1, "A", "go"}});
        QVERIFY(organizerKey().writeInteger("Counter", std::numeric_limits<int>::max()));
        QVERIFY(organizerKey().writeInteger("NoPopups", 1));
        LauncherFixture f;
        f.form->FormCreate();
        f.item("M_0")->trigger();
        waitForRecords(1);
        QCOMPARE(organizerKey().readInteger("Counter").valueOr(0), std::numeric_limits<int>::max());
    }

    void missingEmulator() {
        prepare({{1, "A", "go"}, {1, "B", "go"}, {2, "B1", "go"}});
        // Replaces the path that prepare has just written, so the form finds no emulator from the
        // start.
        QVERIFY(organizerKey().writeString("Path2Zentyr", "/nowhere/zyview.exe"));
        LauncherFixture f;
        f.form->FormCreate();
        QVERIFY(!f.item("M_0")->isEnabled());
        QVERIFY(f.item("M_1")->isEnabled()); // a runnable sub-menu stays clickable
        // Sent by hand because the fixed item's enabled state is checked as it stands when the
        // menu opens.
        f.form->menu()->aboutToShow();
        QVERIFY(!f.form->fixedItem("pmnZentyr")->isEnabled());
        // "B" can be clicked because of its sub-menu, so the missing emulator is reported by a
        // message when it is run.
        f.item("M_1")->trigger();
        QCOMPARE(platform::box_test::last().text,
                 QString::fromLatin1(kLauncherEmulatorMissingMessage));
    }

    void zentyrAndCygwinItems() {
        prepare({{1, "A", "go"}});
        // The fixture ini names no Cygwin folder: the item stays hidden.
        LauncherFixture f;
        f.form->FormCreate();
        QVERIFY(!f.form->fixedItem("pmnCygWin")->isVisible());
        f.form->menu()->aboutToShow();
        QVERIFY(f.form->fixedItem("pmnZentyr")->isEnabled());
        f.form->fixedItem("pmnZentyr")->trigger();
        QCOMPARE(f.started.size(), 1);
        // The fixed item starts the emulator by itself, without the ini, macro and log arguments a
        // connection run passes.
        QCOMPARE(f.started[0].program, QString::fromLocal8Bit(emulator_));
        QVERIFY(f.started[0].arguments.isEmpty());

        // With a Cygwin folder in the emulator's ini the item shows and starts the companion.
        const QString cygwin = wayfold_test::sandboxFolder() + "/cygwin";
        QDir().mkpath(cygwin + "/bin");
        QFile ini(install_ + "/zentyr.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The file is read whole, closed and reopened with Truncate, so the longer text replaces
        // the old one completely. The folder goes in right after the "=", which works because the
        // entry has no value yet.
        QByteArray text = ini.readAll();
        ini.close();
        text.replace("CygwinDirectory=", "CygwinDirectory=" + QFile::encodeName(cygwin));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
        ini.close();
        // Rebuilding the menu picks up the changed ini; no new form is needed.
        f.form->RebuildTrayMenu();
        QVERIFY(f.form->fixedItem("pmnCygWin")->isVisible());
        QCOMPARE(f.form->cygwinBinFolder(), QFile::encodeName(cygwin) + "/bin");
        f.form->fixedItem("pmnCygWin")->trigger();
        // Compared in lower case, so the test does not depend on how the program name is
        // capitalised.
        QCOMPARE(f.started.last().program.toLower(), (install_ + "/shellport.exe").toLower());
        // The bin folder is put into this process's own PATH, which a started program inherits.
        QVERIFY(qgetenv("PATH").contains(QFile::encodeName(cygwin) + "/bin"));
    }
};

WAYFOLD_TEST(LauncherClickRunTest)
#include "tst_click_run.moc"
