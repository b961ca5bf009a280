// The file commands' questions as sequences over the window's state, the title texts
// and the recent-files list.
#include "organizer/core/tree/file_prompt.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QTemporaryDir>

using namespace organizer;

namespace {

// Records every question and action as one word; the answers are given in order.
// Applying marks the file modified, as the pages' apply does; a save clears the mark
// only when it succeeds.
class ScriptedHost : public FilePromptHost {
public:
    // Edits in the node pages that are not yet in the tree. They are a separate level from
    // modified, which concerns the tree against its file, and each level has its own question.
    bool pending = false;
    bool modified = false;
    // When false, save() is logged but leaves modified set. As save() returns nothing, that mark
    // is how the code under test can learn of the failure.
    bool saveSucceeds = true;
    QList<PromptAnswer> answers;
    QStringList log;

    bool nodeEditsPending() override { return pending; }
    QByteArray pendingNodeName() override { return "Host"; }
    bool fileModified() override { return modified; }
    QByteArray currentFileName() override { return "/data/site.wfx"; }
    // The two questions are told apart by their opening words alone. If the wording of the apply
    // question changes, its entries turn into askSave and the expected logs no longer match.
    PromptAnswer ask(const QByteArray& question) override {
        log.append(question.startsWith("Do you want to apply") ? QStringLiteral("askApply")
                                                               : QStringLiteral("askSave"));
        // A question beyond the scripted answers gets Cancel, so an unexpected one ends the
        // sequence and shows up in the log.
        return answers.isEmpty() ? PromptAnswer::Cancel : answers.takeFirst();
    }
    void applyNodeEdits() override {
        log.append(QStringLiteral("apply"));
        pending = false;
        modified = true;
    }
    // Leaves modified as it was: dropping edits on an unmodified file must not lead to a save
    // question.
    void dropNodeEdits() override {
        log.append(QStringLiteral("drop"));
        pending = false;
    }
    void save() override {
        log.append(QStringLiteral("save"));
        if (saveSucceeds)
            modified = false;
    }
    // Clears the mark without saving, which is how changes to the file are given up.
    void unmarkFile() override {
        log.append(QStringLiteral("unmark"));
        modified = false;
    }
};

// Turns "No Yes" into two answers in that order; any word other than Yes or No becomes Cancel.
// Skipping empty parts matters for the empty text, which would otherwise split into one empty word
// and yield a Cancel.
QList<PromptAnswer> answersFrom(const QString& text) {
    QList<PromptAnswer> answers;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        answers.append(word == QLatin1String("Yes")  ? PromptAnswer::Yes
                       : word == QLatin1String("No") ? PromptAnswer::No
                                                     : PromptAnswer::Cancel);
    return answers;
}

} // namespace

// Most slots are driven by tables: a _data slot fills the rows and the slot of the same name runs
// once for each row. The prompt tests compare the return value as well as the host's log, because
// the same result can be reached by a wrong sequence, such as saving without asking.
class FilePromptTest : public QObject {
    Q_OBJECT

    void addColumns() {
        // The order of these columns fixes the order of the values in each row: pending, modified,
        // saveSucceeds, answers, result, log. The function stands outside the private slots, so Qt
        // Test does not run it as a test.
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("log");
    }

    // QFETCH looks up the current row by column name, so this works only while a table using
    // addColumns() is running. It reads the four inputs and leaves the expected values to the
    // calling slot.
    ScriptedHost hostFromRow() {
        ScriptedHost host;
        QFETCH(bool, pending);
        QFETCH(bool, modified);
        QFETCH(bool, saveSucceeds);
        QFETCH(QString, answers);
        host.pending = pending;
        host.modified = modified;
        host.saveSucceeds = saveSucceeds;
        host.answers = answersFrom(answers);
        return host;
    }

private slots:
    void replacingTheTree_data() {
        addColumns();
        // Even with nothing to ask, the file is unmarked before the tree is replaced.
        QTest::newRow("nothing unsaved") << false << false << true << "" << true << "unmark";
        QTest::newRow("pending only, No starts without a save question")
            << true << false << true << "No" << true << "askApply drop unmark";
        // The file starts unmodified, but applying marks it, so the save question follows and a
        // second answer is needed. No unmark comes after the save, since a successful save has
        // already cleared the mark.
        QTest::newRow("pending only, Yes applies and then asks to save")
            << true << false << true << "Yes Yes" << true << "askApply apply askSave save";
        // Cancel at the first level ends everything: the save question is not reached although the
        // file is modified.
        QTest::newRow("apply question cancelled")
            << true << true << true << "Cancel" << false << "askApply";
        QTest::newRow("modified, No gives the changes up")
            << false << true << true << "No" << true << "askSave unmark";
        QTest::newRow("modified, Yes saves")
            << false << true << true << "Yes" << true << "askSave save";
        // The save was attempted, but the file is still marked afterwards, so the result is false
        // and the changes are not lost with the old tree.
        QTest::newRow("modified, save fails: the tree stays")
            << false << true << false << "Yes" << false << "askSave save";
        QTest::newRow("save question cancelled")
            << false << true << true << "Cancel" << false << "askSave";
        QTest::newRow("both levels, drop then save")
            << true << true << true << "No Yes" << true << "askApply drop askSave save";
    }
    void replacingTheTree() {
        ScriptedHost host = hostFromRow();
        QFETCH(bool, result);
        QFETCH(QString, log);
        // The call must come before the log is compared, as it is what fills the log.
        QCOMPARE(promptBeforeReplacingTree(host), result);
        QCOMPARE(host.log.join(QLatin1Char(' ')), log);
        // Whatever the path, a tree that may be replaced has nothing left unsaved.
        if (result)
            QVERIFY(!host.modified && !host.pending);
    }

    void closing_data() {
        addColumns();
        // Added after the shared columns, so autoSave is the last value in a row. The lambda takes
        // it before the result, to keep the inputs together, and puts it back in column order.
        QTest::addColumn<bool>("autoSave");
        const auto row = [](const char* name, bool pending, bool modified, bool saves,
                            const char* answers, bool autoSave, bool result, const char* log) {
            QTest::newRow(name) << pending << modified << saves << QString::fromLatin1(answers)
                                << result << QString::fromLatin1(log) << autoSave;
        };
        row("nothing unsaved", false, false, true, "", false, true, "");
        // Unlike replacing the tree, closing after No does not unmark the file: the log ends with
        // the question.
        row("asked, No closes", false, true, true, "No", false, true, "askSave");
        row("asked, Yes saves", false, true, true, "Yes", false, true, "askSave save");
        row("asked, save fails", false, true, false, "Yes", false, false, "askSave save");
        row("asked, Cancel", false, true, true, "Cancel", false, false, "askSave");
        row("edits only, No closes", true, false, true, "No", false, true, "askApply drop");
        // With auto save a modified file is saved without the save question, so no answer is
        // scripted.
        row("auto save without questions", false, true, true, "", true, true, "save");
        // A failed save still keeps the file from closing, even though nothing was asked.
        row("auto save fails (name dialog cancelled)", false, true, false, "", true, false, "save");
        // Auto save replaces only the save question. Pending node edits are still asked about, and
        // the save follows whether they are applied or dropped.
        row("auto save asks about pending edits first", true, true, true, "Yes", true, true,
            "askApply apply save");
        row("auto save, edits dropped", true, true, true, "No", true, true, "askApply drop save");
        row("auto save, apply question cancelled", true, true, true, "Cancel", true, false,
            "askApply");
        // Unmodified with pending edits: the usual questions, the apply marks the file.
        row("auto save, edits on an unmodified file", true, false, true, "Yes Yes", true, true,
            "askApply apply askSave save");
    }
    void closing() {
        ScriptedHost host = hostFromRow();
        QFETCH(bool, autoSave);
        QFETCH(bool, result);
        QFETCH(QString, log);
        QCOMPARE(CanCloseFile(host, autoSave), result);
        QCOMPARE(host.log.join(QLatin1Char(' ')), log);
    }

    void askReturnsTheSaveAnswer_data() {
        addColumns();
        QTest::newRow("nothing to save is No") << false << false << true << "" << false << "";
        QTest::newRow("Yes is returned, nothing saved yet")
            << false << true << true << "Yes" << false << "askSave";
    }
    // AskApplyAndSave only asks and passes the answer back; the log ending in askSave shows that
    // the saving is left to its caller.
    void askReturnsTheSaveAnswer() {
        ScriptedHost host = hostFromRow();
        QFETCH(QString, log);
        const PromptAnswer answer = AskApplyAndSave(host);
        // The expected answer is derived from the log: no question means No, otherwise the
        // scripted Yes. A row scripted with No or Cancel at the save question would need its own
        // expected value.
        QCOMPARE(answer, host.log.isEmpty() ? PromptAnswer::No : PromptAnswer::Yes);
        QCOMPARE(host.log.join(QLatin1Char(' ')), log);
    }

    void texts_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("save");
        QTest::addColumn<QByteArray>("info");
        // An empty path stands for a tree that has no file yet and is shown as Noname.WFX.
        QTest::newRow("no file") << QByteArray() << QByteArray("Noname.WFX")
                                 << QByteArray("Information for Noname.WFX ...");
        QTest::newRow("path") << QByteArray("/home/u/My sites.WFX") << QByteArray("My sites.WFX")
                              << QByteArray("Information for My sites.WFX ...");
        // A backslash separates folders just as a slash does, so "C:\data\a.wfx" is cut down to
        // "a.wfx".
        QTest::newRow("backslashes") << QByteArray("C:\\data\\a.wfx") << QByteArray("a.wfx")
                                     << QByteArray("Information for a.wfx ...");
    }
    void texts() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, save);
        QFETCH(QByteArray, info);
        QCOMPARE(saveQuestionText(file), "Do you want to save the changes made to " + save + "?");
        QCOMPARE(infoItemCaption(file), info);
        // The expected text has two spaces before the quoted name and one before the question
        // mark; the comparison is exact, so both count.
        QCOMPARE(applyQuestionText("Host"),
                 QByteArray("Do you want to apply the changes made to  'Host' ?"));
        // The flag for a modified file adds the asterisk inside the brackets, right after the
        // name.
        QCOMPARE(configWindowTitle(QStringLiteral("a.wfx"), true),
                 QStringLiteral("Wayfold Configuration - [a.wfx*]"));
        QCOMPARE(configWindowTitle(QStringLiteral("Noname.WFX"), false),
                 QStringLiteral("Wayfold Configuration - [Noname.WFX]"));
    }

    void recentList_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("added");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("first entry")
            << QByteArray() << QByteArray("/a.wfx") << QByteArray("/a.wfx");
        // The setting holds one path per line, joined by CR LF with none after the last, and the
        // newest comes first.
        QTest::newRow("newest first") << QByteArray("/a.wfx\r\n/b.wfx") << QByteArray("/c.wfx")
                                      << QByteArray("/c.wfx\r\n/a.wfx\r\n/b.wfx");
        QTest::newRow("present entry moves to the top")
            << QByteArray("/a.wfx\r\n/b.wfx\r\n/c.wfx") << QByteArray("/c.wfx")
            << QByteArray("/c.wfx\r\n/a.wfx\r\n/b.wfx");
        // The new entry goes in at the top and the oldest, "/4", drops out.
        QTest::newRow("at most four") << QByteArray("/1\r\n/2\r\n/3\r\n/4") << QByteArray("/5")
                                      << QByteArray("/5\r\n/1\r\n/2\r\n/3");
        QTest::newRow("letter case makes another file")
            << QByteArray("/a.wfx") << QByteArray("/A.wfx") << QByteArray("/A.wfx\r\n/a.wfx");
        // Reading gives /a, /b, /c, /d, /e once blank lines and the second /a are gone. Adding /b
        // moves it to the top, and the limit of four drops /e.
        QTest::newRow("stored list cleaned: blank lines, bare LF, doubles, too many")
            << QByteArray("\r\n/a\n/b\r\n\r\n/a\r\n/c\r\n/d\r\n/e") << QByteArray("/b")
            << QByteArray("/b\r\n/a\r\n/c\r\n/d");
    }
    void recentList() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, added);
        QFETCH(QByteArray, after);
        // Goes the full way from stored text to list, through the addition and back to text, so
        // parsing and joining are tested together.
        QCOMPARE(recentFilesSetting(withRecentFile(recentFilesFromSetting(stored), added)), after);
    }

    void recentItems() {
        const QList<QByteArray> files{"/home/u/a.wfx", "/srv/b.WFX"};
        const auto bare = recentFileItems(files, false);
        // There are four items however many files there are; those without a file are hidden.
        QVERIFY(bare[0].visible && bare[1].visible && !bare[2].visible && !bare[3].visible);
        QCOMPARE(bare[0].caption, QByteArray("a.wfx"));
        QCOMPARE(bare[0].hint, QByteArray("/home/u/a.wfx"));
        QCOMPARE(bare[1].caption, QByteArray("b.WFX"));
        const auto full = recentFileItems(files, true);
        // With true the caption is the whole path; with false it is the file name, and the hint
        // carries the path.
        QCOMPARE(full[1].caption, QByteArray("/srv/b.WFX"));
        // A removed entry lets the others move up; an index beyond the list changes nothing.
        QCOMPARE(withoutRecentFile(files, 0), QList<QByteArray>{"/srv/b.WFX"});
        QCOMPARE(withoutRecentFile(files, 4), files);
    }

    // Folders by name under one temporary folder: "cur" and "last" exist, "gone" does not.
    void dialogStartFolder_data() {
        QTest::addColumn<QString>("currentFile");
        QTest::addColumn<QString>("lastFolder");
        QTest::addColumn<QString>("expected");
        // The file a.wfx is never created: only its folder has to exist.
        QTest::newRow("current file's folder first") << "cur/a.wfx"
                                                     << "last"
                                                     << "cur";
        QTest::newRow("unsaved tree: last folder") << ""
                                                   << "last"
                                                   << "last";
        QTest::newRow("current folder gone: last folder") << "gone/a.wfx"
                                                          << "last"
                                                          << "last";
        // "home" is not created either, yet it is expected back, so the last resort is returned
        // without a check that it exists.
        QTest::newRow("nothing known: home") << ""
                                             << ""
                                             << "home";
        QTest::newRow("last folder gone: home") << ""
                                                << "gone"
                                                << "home";
    }
    void dialogStartFolder() {
        QFETCH(QString, currentFile);
        QFETCH(QString, lastFolder);
        QFETCH(QString, expected);
        QTemporaryDir dir(wayfold_test::sandboxFolder() + QStringLiteral("/start-XXXXXX"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("cur")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("last")));
        // An empty name has to stay empty. Passed through filePath() it would become the temporary
        // folder itself, which exists, and "nothing known" could not be tested.
        const auto at = [&](const QString& name) {
            return name.isEmpty() ? QString() : dir.filePath(name);
        };
        // The qualifier is needed because this slot has the same name as the function and would be
        // found first.
        QCOMPARE(organizer::dialogStartFolder(at(currentFile), at(lastFolder),
                                              at(QStringLiteral("home"))),
                 at(expected));
    }
};

WAYFOLD_TEST(FilePromptTest)
#include "tst_file_prompt.moc"
