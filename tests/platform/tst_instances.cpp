#include "tests/platform/child_process.h"
#include "tests/support/wayfold_test.h"

#include "platform/folders.h"
#include "platform/named_semaphore.h"
#include "platform/process_finder.h"
#include "tests/support/fakes/fake_process_list.h"
#include "tests/support/fakes/fake_semaphores.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

using namespace platform;
using wayfold_test::Child;

class TestNamedSemaphores : public QObject {
    Q_OBJECT
private slots:
    void nameLivesWhileAHandleIsOpen() {
        LockFileSemaphores semaphores;
        auto first = semaphores.create("aliceWayfoldcSemaphore");
        QVERIFY(first->valid());
        QVERIFY(!first->alreadyExisted());
        auto second = semaphores.create("aliceWayfoldcSemaphore");
        QVERIFY(second->valid());
        QVERIFY(second->alreadyExisted());
        // Other names and other users' prefixes are independent.
        QVERIFY(!semaphores.create("bobWayfoldcSemaphore")->alreadyExisted());
        QVERIFY(!semaphores.create("aliceWayfoldSemaphore")->alreadyExisted());
        // The second handle keeps the name alive when the first one goes.
        first.reset();
        QVERIFY(semaphores.create("aliceWayfoldcSemaphore")->alreadyExisted());
        second.reset();
        QVERIFY(!semaphores.create("aliceWayfoldcSemaphore")->alreadyExisted());
    }

    void namesBecomeSafeFileNames() {
        LockFileSemaphores semaphores;
        const QString path = semaphores.lockFilePath("../x/y Semaphore");
        QCOMPARE(QFileInfo(path).absolutePath(), runtimeFolder());
        QVERIFY(!QFileInfo(path).fileName().contains('/'));
        QVERIFY(semaphores.lockFilePath("a") != semaphores.lockFilePath("A"));
    }

    // A holder in another process counts; once it is killed, the name is free again.
    void killedHolderReleasesTheName() {
        Child holder;
        QVERIFY(holder.start(wayfold_test::busPeerPath(), {"hold", "aliceWayfoldSemaphore"}));
        QCOMPARE(holder.nextLine(), QString("held 0"));
        LockFileSemaphores semaphores;
        QVERIFY(semaphores.create("aliceWayfoldSemaphore")->alreadyExisted());

        Child second;
        QVERIFY(second.start(wayfold_test::busPeerPath(), {"hold", "aliceWayfoldSemaphore"}));
        QCOMPARE(second.nextLine(), QString("held 1"));
        holder.kill();
        // The second holder keeps it alive.
        QVERIFY(semaphores.create("aliceWayfoldSemaphore")->alreadyExisted());
        second.kill();
        QVERIFY(!semaphores.create("aliceWayfoldSemaphore")->alreadyExisted());
    }

    void fakeCountsHandles() {
        FakeSemaphores fake;
        auto a = fake.create("n");
        QVERIFY(!a->alreadyExisted());
        QVERIFY(fake.create("n")->alreadyExisted());
        QVERIFY(fake.exists("n"));
        a.reset();
        QVERIFY(!fake.exists("n"));
        fake.setFailing(true);
        QVERIFY(!fake.create("n")->valid());
    }
};

class TestProcessFinder : public QObject {
    Q_OBJECT
private slots:
    void nameTests_data() {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("test");
        QTest::addColumn<bool>("match");
        QTest::newRow("native equals windows name") << "Wayfold"
                                                    << "wayfold.exe" << 0 << true;
        QTest::newRow("equal is not prefix") << "Wayfoldc"
                                             << "wayfold.exe" << 0 << false;
        QTest::newRow("wine name, case") << "ZYView.exe"
                                         << "zyview.exe" << 0 << true;
        QTest::newRow("begins with") << "Wayfoldc"
                                     << "wayfold" << 1 << true;
        QTest::newRow("begins with, full name") << "Wayfoldv"
                                                << "WAYFOLD.EXE" << 1 << false;
        QTest::newRow("begins with, itself") << "Wayfold"
                                             << "wayfold.exe" << 1 << true;
        QTest::newRow("contains") << "Wayfoldv"
                                  << "FOLDV" << 2 << true;
        QTest::newRow("contains the extension") << "Wayfoldv"
                                                << "foldv.exe" << 2 << true;
        QTest::newRow("contains, no") << "zysedit"
                                      << "fold" << 2 << false;
        QTest::newRow("empty wanted") << "Wayfold"
                                      << "" << 2 << false;
    }
    void nameTests() {
        QFETCH(QString, process);
        QFETCH(QString, wanted);
        QFETCH(int, test);
        QFETCH(bool, match);
        QCOMPARE(processNameMatches(process, wanted, NameTest(test)), match);
    }

    void ownerTests() {
        FakeProcessList list;
        list.entries = {{10, "Wayfold", "alice"}, {11, "zyview.exe", "bob"}, {12, "Wayfoldc", ""}};
        QVERIFY(
            isProcessRunning(list, "wayfold.exe", "ALICE", NameTest::Equal, OwnerTest::SameUser));
        QVERIFY(
            !isProcessRunning(list, "wayfold.exe", "alice", NameTest::Equal, OwnerTest::OtherUser));
        QVERIFY(
            isProcessRunning(list, "wayfold.exe", "bob", NameTest::Equal, OwnerTest::OtherUser));
        QVERIFY(
            isProcessRunning(list, "zyview.exe", "alice", NameTest::Equal, OwnerTest::AnyOwner));
        QVERIFY(
            !isProcessRunning(list, "zyview.exe", "alice", NameTest::Equal, OwnerTest::SameUser));
        // A process whose owner has no account never counts.
        QVERIFY(!isProcessRunning(list, "wayfoldc", "alice", NameTest::Equal, OwnerTest::AnyOwner));
        QVERIFY(
            isProcessRunning(list, "wayfold", "alice", NameTest::BeginsWith, OwnerTest::SameUser));
    }

    // The owner is the effective user id of the status file's "Uid:" line, wherever the
    // line stands; a status without one leaves the process out. The executable link of
    // each fake process cannot be read (it is no link), as for another user's process:
    // the name comes from the command line.
    void ownerFromTheStatusLine_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("listed");
        const QByteArray uid = QByteArray::number(geteuid());
        QTest::newRow("first line") << "Uid:\t4242\t" + uid + "\t0\t0\nGid:\t0\n" << true;
        QTest::newRow("among others")
            << "Name:\tsleep\nUmask:\t0022\nUid:\t1\t" + uid + "\t1\t1\nGid:\t0\t0\n"
            << true;
        QTest::newRow("last line without end") << "Name:\tsleep\nUid:\t1 " + uid << true;
        QTest::newRow("no uid line") << QByteArray("Name:\tsleep\nGid:\t0\t0\n") << false;
        QTest::newRow("a name that looks like it")
            << QByteArray("Name:\tUid: 0 0\nGid:\t0\t0\n") << false;
        QTest::newRow("uid field missing") << QByteArray("Name:\tsleep\nUid:\t1\n") << false;
    }
    void ownerFromTheStatusLine() {
        QFETCH(QByteArray, status);
        QFETCH(bool, listed);
        QTemporaryDir proc;
        QVERIFY(QDir().mkpath(proc.filePath("321/exe")));
        QFile file(proc.filePath("321/status"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(status);
        file.close();
        QFile cmdline(proc.filePath("321/cmdline"));
        QVERIFY(cmdline.open(QIODevice::WriteOnly));
        cmdline.write(QByteArray("/opt/wayfold/Wayfold\0-startup\0", 30));
        cmdline.close();
        const ProcFsProcessList procs(proc.path());
        const ProcessEntry entry = procs.process(321);
        QCOMPARE(entry.pid, listed ? qint64(321) : qint64(0));
        if (listed) {
            QCOMPARE(entry.name, QString("Wayfold"));
            QCOMPARE(entry.owner, userName());
        }
        QCOMPARE(procs.processes().size(), listed ? 1 : 0);
        // Asked by name, the owner is read for the named program only.
        const auto named = [](const QString& name) { return name == QLatin1String("Wayfold"); };
        const auto any = [](const ProcessEntry&) { return true; };
        QCOMPARE(procs.findProcess(named, any).has_value(), listed);
        if (listed)
            QCOMPARE(procs.findProcess(named, any)->owner, userName());
        QVERIFY(!procs.findProcess([](const QString&) { return false; }, any));
        QVERIFY(!procs.findProcess(named, [](const ProcessEntry&) { return false; }));
        QVERIFY(isProcessRunning(procs, "wayfold.exe", userName(), NameTest::Equal,
                                 OwnerTest::SameUser) == listed);
    }

    // A process whose executable link names nothing has no program (a kernel thread, a
    // zombie): it is passed over without its other files being read, whatever they hold.
    void processWithoutProgramIsPassedOver() {
        QTemporaryDir proc;
        for (const char* pid : {"7", "8"}) {
            QVERIFY(QDir().mkpath(proc.filePath(pid)));
            QFile status(proc.filePath(QString::fromLatin1(pid) + "/status"));
            QVERIFY(status.open(QIODevice::WriteOnly));
            status.write("Uid:\t0\t" + QByteArray::number(geteuid()) + "\t0\t0\n");
            status.close();
            QFile cmdline(proc.filePath(QString::fromLatin1(pid) + "/cmdline"));
            QVERIFY(cmdline.open(QIODevice::WriteOnly));
            cmdline.write(QByteArray("/opt/wayfold/Wayfold\0", 21));
            cmdline.close();
        }
        // 7 has an unreadable link (no link at all); 8 has none: a link to nothing.
        QVERIFY(QDir().mkpath(proc.filePath("7/exe")));
        const ProcFsProcessList procs(proc.path());
        QCOMPARE(procs.process(7).name, QString("Wayfold"));
        QCOMPARE(procs.process(8).pid, qint64(0));
        QCOMPARE(procs.processes().size(), 1);
        QCOMPARE(procs.processes().value(0).pid, qint64(7));
    }

    // Real child processes: copies of sleep under the suite's names, a native one, a
    // Windows-named one, one run the way wine runs a program, and one of another user.
    void findsRealProcesses() {
        // Another user must be able to run the copies, so they live in a folder of /tmp
        // that is not private.
        QTemporaryDir dir(QStringLiteral("/tmp/wayfold-procs-XXXXXX"));
        QVERIFY(dir.isValid());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther |
                                              QFile::ReadGroup | QFile::ExeGroup);
        for (const char* name : {"Wayfold", "zyview.exe", "wine64-preloader"})
            QVERIFY(QFile::copy("/bin/sleep", dir.filePath(name)));

        const QString me = userName();
        ProcFsProcessList procs;
        Child native, windowsNamed, wine;
        QVERIFY(native.start(dir.filePath("Wayfold"), {"60"}));
        QVERIFY(windowsNamed.start(dir.filePath("zyview.exe"), {"60"}));
        QVERIFY(wine.start("/bin/bash", {"-c", QString("exec -a 'C:\\Program Files\\Zentyr\\"
                                                       "ZYSEDIT.EXE' '%1' 60")
                                                   .arg(dir.filePath("wine64-preloader"))}));
        QTRY_VERIFY(procs.process(wine.pid()).name == "ZYSEDIT.EXE");
        QCOMPARE(procs.process(native.pid()).name, QString("Wayfold"));
        QCOMPARE(procs.process(native.pid()).owner, me);

        QVERIFY(isProcessRunning(procs, "wayfold.exe", me, NameTest::Equal, OwnerTest::SameUser));
        QVERIFY(isProcessRunning(procs, "WAYF", me, NameTest::BeginsWith, OwnerTest::SameUser));
        QVERIFY(isProcessRunning(procs, "zyview.exe", me, NameTest::Equal, OwnerTest::SameUser));
        QVERIFY(isProcessRunning(procs, "zysedit.exe", me, NameTest::Equal, OwnerTest::SameUser));

        const qint64 gone = native.pid();
        native.kill();
        QCOMPARE(procs.process(gone).pid, qint64(0));

        if (geteuid() != 0)
            return; // starting a process as another user needs root
        // Other programs of this machine may run under the suite's names; this one is ours.
        const QString probe = QString("zyprobe%1.exe").arg(QCoreApplication::applicationPid());
        QVERIFY(QFile::copy("/bin/sleep", dir.filePath(probe)));
        Child other;
        other.process().setChildProcessModifier([] {
            if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
                _exit(111);
        });
        QVERIFY(other.start(dir.filePath(probe), {"60"}));
        QTRY_VERIFY(procs.process(other.pid()).name == probe);
        QVERIFY(procs.process(other.pid()).owner != me);
        QVERIFY(isProcessRunning(procs, probe, me, NameTest::Equal, OwnerTest::OtherUser));
        QVERIFY(isProcessRunning(procs, probe, me, NameTest::Equal, OwnerTest::AnyOwner));
        QVERIFY(!isProcessRunning(procs, probe, me, NameTest::Equal, OwnerTest::SameUser));

        // A user id without an entry in the password database: its processes are owned
        // by the name that such a user gets as the current user, so its own programs
        // count as running for it.
        constexpr uid_t kNoEntry = 4242421;
        QVERIFY(!getpwuid(kNoEntry));
        const QString nameless = accountName(kNoEntry);
        QCOMPARE(nameless, QString("4242421"));
        Child orphan;
        orphan.process().setChildProcessModifier([] {
            if (setresgid(kNoEntry, kNoEntry, kNoEntry) != 0 ||
                setresuid(kNoEntry, kNoEntry, kNoEntry) != 0)
                _exit(111);
        });
        QVERIFY(orphan.start(dir.filePath(probe), {"60"}));
        QTRY_VERIFY(procs.process(orphan.pid()).name == probe);
        QCOMPARE(procs.process(orphan.pid()).owner, nameless);
        QVERIFY(isProcessRunning(procs, probe, nameless, NameTest::Equal, OwnerTest::SameUser));
    }

    // A scoped list counts a process only when its environment holds the scope's value
    // whole, as its own variable: a launcher started elsewhere by the same user is no
    // process of a test's.
    void scopeCountsOnlyProcessesStartedInIt_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("counted");
        const QString scope = kProcessScopeVariable;
        QTest::newRow("same scope") << scope << "/tmp/scope-a" << true;
        QTest::newRow("no scope") << QString() << QString() << false;
        QTest::newRow("another scope") << scope << "/tmp/scope-b" << false;
        QTest::newRow("a longer value") << scope << "/tmp/scope-a/sub" << false;
        QTest::newRow("a shorter value") << scope << "/tmp/scope-" << false;
        QTest::newRow("a variable ending in the name") << "X" + scope << "/tmp/scope-a" << false;
    }
    void scopeCountsOnlyProcessesStartedInIt() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(bool, counted);
        QTemporaryDir dir;
        QVERIFY(QFile::copy("/bin/sleep", dir.filePath("Wayfold")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(kProcessScopeVariable);
        if (!variable.isEmpty())
            env.insert(variable, value);
        Child launcher;
        launcher.process().setProcessEnvironment(env);
        QVERIFY(launcher.start(dir.filePath("Wayfold"), {"60"}));

        const ProcFsProcessList unscoped;
        QTRY_COMPARE(unscoped.process(launcher.pid()).name, QString("Wayfold"));
        const ProcFsProcessList scoped(QStringLiteral("/proc"), "/tmp/scope-a");
        QCOMPARE(scoped.process(launcher.pid()).pid, counted ? launcher.pid() : qint64(0));
        const auto ours = [&](const ProcessEntry& p) { return p.pid == launcher.pid(); };
        const auto named = [](const QString& name) { return name == QLatin1String("Wayfold"); };
        QCOMPARE(scoped.findProcess(named, ours).has_value(), counted);
        QVERIFY(unscoped.findProcess(named, ours).has_value());
    }
};

WAYFOLD_TEST(TestNamedSemaphores)
WAYFOLD_TEST(TestProcessFinder)
#include "tst_instances.moc"
