/*
 * Drives a Document without an editor widget: the text lives in a plain string, the file dialogs
 * are lambdas fed from queues, and message boxes are answered and recorded through box_test.
 * Before each test function and data row, init empties the queues and records, deletes the
 * editor's registry key and builds a new Document on the shared text. A test then sets text and
 * mark, queues its answers, calls an open, save or convert method, and compares text, mark, disk
 * and boxes. Answers must be queued before the call that asks. The temporary folder lives as long
 * as the test object, so files outlast the test that wrote them.
 */
#include "tests/support/wayfold_test.h"

#include "editor/core/document.h"
#include "editor/core/editor_settings.h"
#include "platform/registry.h"
#include "platform/safe_file.h"
#include "tests/support/other_user.h"
#include "tests/support/small_disk.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace zysedit;
using platform::BoxKind;
using platform::BoxResult;
namespace box_test = platform::box_test;

namespace {

// Stands in for the editor widget. Only loadText counts as a load; setting value directly or
// clearing it does not, so a test can tell whether the document put text back into the editor or
// left it alone.
struct FakeText : DocumentText {
    QString value;
    int loads = 0;
    QString text() const override { return value; }
    void loadText(const QString& text) override {
        value = text;
        ++loads;
    }
    void clearAll() override { value.clear(); }
};

// A file that cannot be opened reads as an empty array, so a comparison with expected bytes fails
// instead of stopping the run.
QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Replaces whatever the file held, and the destructor flushes and closes it, so the bytes are on
// disk when the helper returns. A failing QVERIFY leaves only this helper: the test is marked
// failed but its next lines still run.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestDocument : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Declared before doc_, so it is still alive when doc_ is destroyed. The Document works on
    // this very object: text set here after it was built is what gets saved.
    FakeText text_;
    // Paths the fake dialogs hand out, first in, first out. An empty queue yields an empty string,
    // which the document takes as a cancelled dialog.
    QStringList openAnswers_;
    QStringList saveAnswers_;
    // Log of the dialog calls, "open:" or "save:" followed by the argument, so a test can check
    // both that a dialog came up and what it was offered.
    QStringList asked_;
    std::unique_ptr<Document> doc_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The user edits the text: the editor's change marks the document.
    void type(const QString& text) {
        // FakeText reports no changes, so the mark has to be set by hand. Setting value alone
        // would leave modified() false, and no question about saving would come up.
        text_.value = text;
        doc_->UpdateTitle(true);
    }

private slots:
    void init() {
        box_test::clear();
        text_ = FakeText{};
        openAnswers_.clear();
        saveAnswers_.clear();
        asked_.clear();
        (void)platform::RegistryKey::deleteKey(kEditorKeyPath);
        // The recent list is stored under the key just deleted. With it gone before the Document
        // is built, tests can expect an empty list and count entries from zero.
        DocumentServices services;
        // The dialogs capture this and not the queues' contents, so answers added after the
        // Document is built are found as well.
        services.openFileName = [this](const QString& folder) {
            asked_ << "open:" + folder;
            return openAnswers_.isEmpty() ? QString() : openAnswers_.takeFirst();
        };
        services.saveFileName = [this](const QString& preset) {
            asked_ << "save:" + preset;
            return saveAnswers_.isEmpty() ? QString() : saveAnswers_.takeFirst();
        };
        // The new Document is built before the assignment destroys the previous one, so for a
        // moment two of them refer to text_.
        doc_ = std::make_unique<Document>(text_, services);
    }

    // An unnamed document shows as Noname.ZYS and an existing file by its bare name, while the
    // path of a file that does not exist is shown in full.
    void titles() {
        QCOMPARE(titleText(QString(), false), QStringLiteral("Noname.ZYS - ZYSEditor"));
        QCOMPARE(titleText(QString(), true), QStringLiteral("Noname.ZYS* - ZYSEditor"));
        writeFile(path("a*b.zys"), "x");
        // A file name holding "*" does not count as modified.
        doc_->OpenMacroFile(path("a*b.zys"));
        // A modified document would show "a*b.zys* - ZYSEditor", with the mark right after the
        // name. The star inside the name must not be read back as that mark.
        QCOMPARE(doc_->title(), QStringLiteral("a*b.zys - ZYSEditor"));
        QVERIFY(!doc_->modified());
        QCOMPARE(titleText("/gone/x.zys", false), QStringLiteral("/gone/x.zys - ZYSEditor"));
        QCOMPARE(caretText(3, 7), QStringLiteral("Ln. 3   Col. 7"));
    }

    void newAskedCancelChangesNothing() {
        type("keep me");
        // The box is answered inside newDocument, where nobody can click, so the answer has to be
        // waiting before the call.
        box_test::answer(BoxResult::Cancel);
        QVERIFY(!doc_->newDocument());
        QCOMPARE(text_.value, QStringLiteral("keep me"));
        QVERIFY(doc_->modified());
        const auto box = box_test::last();
        QCOMPARE(box.text, QStringLiteral("Do you want to save the changes made to Noname.ZYS?"));
        QCOMPARE(box.kind, BoxKind::Warning);
        QCOMPARE(box.buttons, platform::BoxButtons::YesNoCancel);
    }

    void newAnsweredNoDropsTheText() {
        type("gone");
        doc_->setEncoding(Encoding::Utf8);
        box_test::answer(BoxResult::No);
        QVERIFY(doc_->newDocument());
        QVERIFY(text_.value.isEmpty());
        QVERIFY(!doc_->modified());
        QCOMPARE(doc_->encoding(), Encoding::Utf8); // New keeps the encoding
    }

    void unmodifiedDocumentIsNotAsked() {
        // With nothing to save, AskSaveChanges returns No without showing a box. A caller can then
        // go on exactly as if the user had declined to save.
        QCOMPARE(doc_->AskSaveChanges(), BoxResult::No);
        QVERIFY(doc_->CanCloseDocument());
        QVERIFY(box_test::records().isEmpty());
    }

    // An empty saveAs queues no path, so the Save As dialog counts as cancelled. Yes allows
    // closing only when the save went through: the last row answers Yes, cancels Save As, and the
    // document must stay open.
    void closeQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("mayClose");
        QTest::newRow("cancel") << int(BoxResult::Cancel) << QString() << false;
        QTest::newRow("no") << int(BoxResult::No) << QString() << true;
        QTest::newRow("yes, saved") << int(BoxResult::Yes) << "saved.zys" << true;
        QTest::newRow("yes, save as cancelled") << int(BoxResult::Yes) << QString() << false;
    }
    void closeQuestion() {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, mayClose);
        // The document has no name yet, so a Yes leads to the Save As dialog, which takes the path
        // queued below.
        type("text");
        box_test::answer(BoxResult(answer));
        if (!saveAs.isEmpty())
            saveAnswers_ << path(saveAs);
        QCOMPARE(doc_->CanCloseDocument(), mayClose);
        if (!saveAs.isEmpty())
            QCOMPARE(readAll(path(saveAs)), QByteArray("text"));
    }

    void openCancelledAtThePromptKeepsTheText() {
        writeFile(path("other.zys"), "other");
        type("mine");
        box_test::answer(BoxResult::Cancel);
        // The question comes before the file is taken in, so after Cancel neither the text nor the
        // recent list shows a trace of other.zys.
        QVERIFY(!doc_->OpenMacroFile(path("other.zys")));
        QCOMPARE(text_.value, QStringLiteral("mine"));
        QVERIFY(doc_->recent().isEmpty());
    }

    void openDetectsTheEncodingAndRecordsTheFile() {
        // The literal is split so that the escape for FE does not swallow the "a" as a further hex
        // digit, and the length 6 is given because the array would otherwise end at the first zero
        // byte. FF FE marks little endian; 61 00 62 00 then reads as "ab".
        writeFile(path("u16.zys"), QByteArray("\xFF\xFE"
                                              "a\0b\0",
                                              6));
        openAnswers_ << path("u16.zys");
        QVERIFY(doc_->open());
        QCOMPARE(text_.value, QStringLiteral("ab"));
        QCOMPARE(doc_->encoding(), Encoding::Ucs2LittleEndian);
        QCOMPARE(doc_->currentFile(), path("u16.zys"));
        QVERIFY(!doc_->modified());
        QCOMPARE(doc_->recent().at(0).text, path("u16.zys"));
        platform::RegistryKey key(kEditorKeyPath, false);
        // The list is already stored when open returns, as UTF-8 with CR LF after the path, so a
        // single entry also ends in a line break.
        QCOMPARE(*key.readString("MRU"), (path("u16.zys") + "\r\n").toUtf8());
        // The dialog starts in the current file's folder.
        openAnswers_ << QString();
        // The queued empty string cancels the dialog, so open returns false; by then the call has
        // been logged with its starting folder.
        QVERIFY(!doc_->open());
        QCOMPARE(asked_.last(), "open:" + dir_.path());
    }

    // The old text is given up once the question is answered No, before the file turns out to be
    // unreadable. A failed open therefore does not bring "old" back.
    void unreadableFileLeavesAnEmptyDocument() {
        type("old");
        box_test::answer(BoxResult::No);
        QVERIFY(!doc_->OpenMacroFile(path("missing.zys")));
        QVERIFY(text_.value.isEmpty());
        QCOMPARE(box_test::last().kind, BoxKind::Error);
        QVERIFY(box_test::last().text.contains(path("missing.zys")));
    }

    void saveWritesTheEncodingWithItsSignature() {
        type("x");
        saveAnswers_ << path("new.zys");
        doc_->setEncoding(Encoding::Ucs2BigEndian);
        QVERIFY(doc_->save());
        // One dialog and no more, with an empty preset because the document has no name to
        // suggest.
        QCOMPARE(asked_, QStringList{"save:"});
        // FE FF is the big-endian signature and 00 78 is "x" with its high byte first. The length
        // 4 keeps the zero byte in the expected array.
        QCOMPARE(readAll(path("new.zys")), QByteArray("\xFE\xFF\0x", 4));
        QVERIFY(!doc_->modified());
        QCOMPARE(doc_->recent().at(0).text, path("new.zys"));
    }

    void failedWriteKeepsTheOldFileAndTheMark() {
        // A name so long that no temporary file fits beside it: the write fails even for
        // root, and the old file must stay as it was.
        const QString old = path(QString(250, QLatin1Char('o')));
        // The file itself can still be created: its 250 bytes fit the 255 that common Linux file
        // systems allow for a name, which leaves 5 for whatever a temporary name would add.
        writeFile(old, "old");
        QVERIFY(doc_->OpenMacroFile(old));
        type("new");
        QVERIFY(!doc_->save());
        QCOMPARE(readAll(old), QByteArray("old"));
        QVERIFY(doc_->modified());
        QCOMPARE(box_test::last().kind, BoxKind::Error);
    }

    // A macro file the user may change, in a folder the user may not add to (here a
    // folder of root, the user another one): the save writes it in place.
    void saveInAFolderThatTakesNoNewFile() {
        WAYFOLD_NEEDS_OTHER_USER();
        WAYFOLD_SMALL_DISK(disk, 64);
        const wayfold_test::OpenPathForOtherUser reachable(disk.path());
        const QString folder = disk.filePath(QStringLiteral("macros"));
        QVERIFY(QDir().mkpath(folder));
        // 0755 lets only the folder's owner add or remove entries. The other user can enter and
        // read it but cannot create a temporary file beside the macro, so replacing the file by a
        // rename is out of the question.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        const QString cache = disk.filePath(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(cache));
        // XDG_CACHE_HOME points here during the save, so the folder must belong to the user the
        // save runs as.
        QCOMPARE(::chown(QFile::encodeName(cache).constData(), wayfold_test::kOtherUid,
                         wayfold_test::kOtherUid),
                 0);
        const QString macro = folder + QStringLiteral("/macro.zys");
        QVERIFY(disk.put(QStringLiteral("macros/macro.zys"), "old macro\r\n"));
        QCOMPARE(::chown(QFile::encodeName(macro).constData(), wayfold_test::kOtherUid,
                         wayfold_test::kOtherUid),
                 0);
        // The result tells which step failed: 2 when the macro does not open, 1 when the save
        // fails or leaves the mark set, 0 when all went well. It is compared outside the callback,
        // where a failure ends the test.
        const int status = wayfold_test::runAsOtherUser([&] {
            qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
            if (!doc_->OpenMacroFile(macro))
                return 2;
            type(QStringLiteral("new macro\r\n"));
            return doc_->save() && !doc_->modified() ? 0 : 1;
        });
        QCOMPARE(status, 0);
        QCOMPARE(readAll(macro), QByteArray("new macro\r\n"));
        // Hidden files are listed too, so a leftover temporary file with a leading dot would show
        // up.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"macro.zys"});
    }

    // Another user's link in a shared folder (as /tmp) never sends the save elsewhere.
    void saveThroughAnotherUsersLinkIsRefused() {
        WAYFOLD_NEEDS_OTHER_USER();
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString shared = disk.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(shared));
        // 01777 is write access for all plus the sticky bit: anyone may add entries, but removing
        // or renaming one is left to its owner, the folder's owner or root.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        QVERIFY(disk.put(QStringLiteral("profile"), "the user's other file\n"));
        const QString macro = shared + QStringLiteral("/macro.zys");
        writeFile(macro, "old macro\r\n");
        QVERIFY(doc_->OpenMacroFile(macro));
        // The other user swaps the file for a link while it is open.
        QVERIFY(QFile::remove(macro));
        QVERIFY(QFile::link(disk.filePath(QStringLiteral("profile")), macro));
        // lchown changes the owner of the link itself. chown would follow it and hand over the
        // profile file, and the link would still belong to the user who saves.
        QCOMPARE(::lchown(QFile::encodeName(macro).constData(), wayfold_test::kOtherUid,
                          wayfold_test::kOtherUid),
                 0);
        type(QStringLiteral("new macro"));
        QVERIFY(!doc_->save());
        QCOMPARE(readAll(disk.filePath(QStringLiteral("profile"))),
                 QByteArray("the user's other file\n"));
        QVERIFY(doc_->modified());
        QCOMPARE(box_test::last().kind, BoxKind::Error);
        // The refusal is reported in the system's own words for EACCES, permission denied, so the
        // user learns the cause and not just that the write failed.
        QVERIFY2(box_test::last().text.contains(platform::systemErrorText(EACCES)),
                 qPrintable(box_test::last().text));
    }

    // The size is in letters that take one byte each. With nothing left free even 20 bytes fail at
    // the start; with 8192 free, 40000 bytes begin to go out and run short midway, which is where
    // a half-written file could replace the old one.
    void saveOntoAFullDiskKeepsTheOldFileAndTheMark_data() {
        QTest::addColumn<qint64>("leave");
        QTest::addColumn<int>("size");
        QTest::newRow("disk full") << qint64(0) << 20;
        QTest::newRow("disk fills during the write") << qint64(8192) << 40000;
    }
    void saveOntoAFullDiskKeepsTheOldFileAndTheMark() {
        QFETCH(qint64, leave);
        QFETCH(int, size);
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString old = disk.filePath(QStringLiteral("macro.zys"));
        QVERIFY(disk.put(QStringLiteral("macro.zys"), "old macro\r\n"));
        QVERIFY(doc_->OpenMacroFile(old));
        // Filled only after the macro has been stored and opened, so the save is the step that
        // meets the full disk.
        QVERIFY(disk.fill(leave));
        type(QString(size, QLatin1Char('n')));
        QVERIFY(!doc_->save());
        QCOMPARE(readAll(old), QByteArray("old macro\r\n"));
        QVERIFY(doc_->modified());
        QVERIFY(doc_->title().contains(QLatin1Char('*')));
        QCOMPARE(box_test::last().kind, BoxKind::Error);
        QCOMPARE(box_test::last().text, QStringLiteral("Cannot write file \"%1\". %2.")
                                            .arg(old, platform::systemErrorText(ENOSPC)));
        // A temporary file left behind would show here, and would keep taking room on a disk that
        // has none.
        QCOMPARE(disk.files(), QStringList{QStringLiteral("macro.zys")});
    }

    // Another program changes the open macro on disk; Save asks before it replaces that
    // version. No keeps the other version on disk and the typed text unsaved.
    void saveAsksWhenAnotherProgramChangedTheFile_data() {
        // The change column names what the other program does, asked tells whether a question is
        // expected, and onDisk holds the bytes after the save. No is queued even where no box is
        // expected: a stray question would then stop the save and fail the row.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QByteArray>("onDisk");
        const QByteArray mine = "sendln 'mine'";
        const QByteArray theirs = "sendln 'their line'\r\n";
        QTest::newRow("untouched") << "none" << int(BoxResult::No) << false << mine;
        QTest::newRow("replaced, kept") << "replace" << int(BoxResult::No) << true << theirs;
        QTest::newRow("replaced, overwritten") << "replace" << int(BoxResult::Yes) << true << mine;
        // Here the file grows from 5 to 26 bytes without being replaced by another one.
        QTest::newRow("appended in place")
            << "append" << int(BoxResult::No) << true << QByteArray("old\r\n") + theirs;
        // "new" with its line end has the same 5 bytes as the old contents, so only the
        // modification time gives the change away.
        QTest::newRow("same size, later")
            << "touch" << int(BoxResult::No) << true << QByteArray("new\r\n");
        // A deleted file leaves no other version to lose, so the save creates it again without
        // asking.
        QTest::newRow("deleted") << "delete" << int(BoxResult::No) << false << mine;
    }
    void saveAsksWhenAnotherProgramChangedTheFile() {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QByteArray, onDisk);
        const QString macro = path("changed.zys");
        // The rows share one temporary folder, so what the previous row left under this name has
        // to go first.
        QFile::remove(macro);
        writeFile(macro, "old\r\n");
        QVERIFY(doc_->OpenMacroFile(macro));
        const QDateTime read = QFileInfo(macro).lastModified();
        if (change == "replace") {
            writeFile(macro + ".new", "sendln 'their line'\r\n");
            // The POSIX call replaces an existing target in one step, which QFile::rename refuses
            // to do. The name then belongs to a different file, as after a save through a
            // temporary file.
            QVERIFY(::rename(QFile::encodeName(macro + ".new"), QFile::encodeName(macro)) == 0);
        } else if (change == "append") {
            QFile file(macro);
            QVERIFY(file.open(QIODevice::Append));
            file.write("sendln 'their line'\r\n");
        } else if (change == "touch") {
            // Rewritten in place with as many bytes, a second later.
            QFile file(macro);
            // ReadWrite does not truncate, so the five new bytes overwrite the five old ones and
            // the size stays the same.
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write("new\r\n");
            // The time is moved on by hand: the rewrite may follow the open so closely that a
            // coarse clock would give both the same time.
            QVERIFY(file.setFileTime(read.addSecs(1), QFileDevice::FileModificationTime));
        } else if (change == "delete") {
            QVERIFY(QFile::remove(macro));
        }
        type("sendln 'mine'");
        // Cleared just before the save, so the number of records checked below counts only the
        // boxes of that call.
        box_test::clear();
        box_test::answer(BoxResult(answer));
        const bool saved = doc_->save();
        // The save goes through when nothing was asked or the answer was Yes. "replaced, kept"
        // gives false, since it was asked and answered No; "deleted" gives true, although No was
        // waiting.
        QCOMPARE(saved, !asked || answer == int(BoxResult::Yes));
        QCOMPARE(readAll(macro), onDisk);
        QCOMPARE(doc_->modified(), !saved);
        QCOMPARE(text_.value, QStringLiteral("sendln 'mine'"));
        QCOMPARE(box_test::records().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(box_test::last().text, changedOnDiskQuestion(macro));
            QCOMPARE(box_test::last().kind, BoxKind::Warning);
            QCOMPARE(box_test::last().buttons, platform::BoxButtons::YesNo);
        }
        // After a save, or once the user kept the other version, the editor knows which
        // version is on disk: its own after a save, so the next save does not ask.
        if (saved) {
            box_test::clear();
            type("sendln 'again'");
            QVERIFY(doc_->save());
            QVERIFY(box_test::records().isEmpty());
        }
    }

    // Save As into a place that takes no file leaves the document as it was: its name,
    // its mark, and no recent entry for a file that is not there.
    void failedSaveAsKeepsTheName_data() {
        QTest::addColumn<bool>("readOnlyDisk");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("no such folder") << false;
    }
    void failedSaveAsKeepsTheName() {
        QFETCH(bool, readOnlyDisk);
        WAYFOLD_SMALL_DISK(disk, 64);
        const QString own = path("own.zys");
        writeFile(own, "old");
        QVERIFY(doc_->OpenMacroFile(own));
        type("new text");
        QString target = path("no/such/folder/other.zys");
        if (readOnlyDisk) {
            // own.zys lies in the temporary folder and not on this disk, so it can still be
            // written when the last step saves it.
            QVERIFY(disk.setReadOnly(true));
            target = disk.filePath(QStringLiteral("other.zys"));
        }
        saveAnswers_ << target;
        QVERIFY(!doc_->saveAs());
        QCOMPARE(box_test::last().kind, BoxKind::Error);
        QCOMPARE(doc_->currentFile(), own);
        QVERIFY(doc_->modified());
        QCOMPARE(doc_->title(), QStringLiteral("own.zys* - ZYSEditor"));
        // The single entry comes from opening own.zys; the failed target must not have been added.
        QCOMPARE(doc_->recent().count(), 1);
        QCOMPARE(doc_->recent().at(0).text, own);
        // Save writes the document's own file again.
        QVERIFY(doc_->save());
        QCOMPARE(readAll(own), QByteArray("new text"));
        QVERIFY(!QFileInfo::exists(target));
        if (readOnlyDisk)
            QVERIFY(disk.setReadOnly(false));
    }

    void ansiSaveOfOtherCharactersAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("encoding");
        // The literal is split because "c", "a" and "f" are hex digits and would run on into the
        // escape for BF. EF BB BF is the UTF-8 signature and C3 A9 is the letter é.
        const QByteArray utf8 = "\xEF\xBB\xBF"
                                "caf\xC3\xA9";
        QTest::newRow("yes: UTF-8") << int(BoxResult::Yes) << utf8 << int(Encoding::Utf8);
        QTest::newRow("no: ANSI") << int(BoxResult::No) << QByteArray("caf?")
                                  << int(Encoding::Ansi);
        QTest::newRow("cancel") << int(BoxResult::Cancel) << QByteArray("old")
                                << int(Encoding::Ansi);
    }
    void ansiSaveOfOtherCharactersAsks() {
        QFETCH(int, answer);
        QFETCH(QByteArray, written);
        QFETCH(int, encoding);
        writeFile(path("a.zys"), "old");
        QVERIFY(doc_->OpenMacroFile(path("a.zys")));
        type(QString::fromUtf8("café"));
        box_test::answer(BoxResult(answer));
        // The result depends on the row, so it is not checked here; the bytes on disk and the mark
        // show what the save did.
        doc_->save();
        QCOMPARE(readAll(path("a.zys")), written);
        QCOMPARE(int(doc_->encoding()), encoding);
        QVERIFY(box_test::last().text.contains("UTF-8"));
        // After No the document counts as saved although é reached the file only as "?". Cancel
        // alone leaves the mark.
        QCOMPARE(doc_->modified(), answer == int(BoxResult::Cancel));
    }

    // The steps build on one another: the encoding and load count left by one are the starting
    // point of the next, so they cannot be reordered.
    void conversions() {
        // Empty text: only the encoding changes, and the mark is set.
        doc_->convertTo(Encoding::Ucs2LittleEndian);
        QCOMPARE(doc_->encoding(), Encoding::Ucs2LittleEndian);
        QVERIFY(doc_->modified());
        QCOMPARE(text_.loads, 0);
        // UTF-8 never re-reads the text.
        type(QString::fromUtf8("é"));
        doc_->convertTo(Encoding::Utf8);
        QCOMPARE(text_.loads, 0);
        // ANSI shows the replacement at once.
        doc_->convertTo(Encoding::Ansi);
        QCOMPARE(text_.value, QStringLiteral("?"));
        QCOMPARE(doc_->encoding(), Encoding::Ansi);
        QCOMPARE(text_.loads, 1);
        // Text that the target holds whole is left in the editor as it is.
        doc_->convertTo(Encoding::Ucs2BigEndian);
        QCOMPARE(doc_->encoding(), Encoding::Ucs2BigEndian);
        // The editor now holds "?", which UCS-2 can store, so nothing is loaded again and the
        // count stays at 1.
        QCOMPARE(text_.loads, 1);
        QVERIFY(doc_->modified());
        // The temporary file does not stay behind.
        QDir temp(QDir::homePath() + "/.local/share/ZYSEdit/Temp_ZYS");
        QVERIFY(temp.exists());
        QCOMPARE(temp.entryList(QDir::Files), QStringList());
    }

    void conversionWithoutTemporaryFolderFails() {
        DocumentServices services;
        // Conversion works through a file in this folder, and neither the folder nor its parents
        // exist, so the file cannot be created.
        services.conversionFolder = [this] { return path("no/such/folder"); };
        Document doc(text_, services);
        text_.value = QString::fromUtf8("é");
        doc.convertTo(Encoding::Ansi);
        QCOMPARE(box_test::last().text, QStringLiteral("Encoding conversion failed."));
        QCOMPARE(box_test::last().kind, BoxKind::Error);
        // The é survives, where a successful conversion to ANSI, as in conversions(), turns it
        // into "?".
        QCOMPARE(text_.value, QString::fromUtf8("é"));
        QCOMPARE(doc.encoding(), Encoding::Ansi);
        QVERIFY(doc.modified());
    }

    // A document saved in an encoding opens again in it, with the same text.
    // A document reopens in the encoding it was saved in, but for UTF-7: it is saved without
    // a signature, and a file without one opens as ANSI (its text, when plain, unchanged).
    void savedDocumentReopens_data() {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("reopened");
        // Letters and spaces stand for themselves in UTF-7, so this text survives being read as
        // ANSI; an é would come back as its escape sequence.
        QTest::newRow("UTF-7") << Encoding::Utf7 << QStringLiteral("plain text") << Encoding::Ansi;
        QTest::newRow("UTF-8") << Encoding::Utf8 << QString::fromUtf8("é") << Encoding::Utf8;
        QTest::newRow("UCS-2 BE") << Encoding::Ucs2BigEndian << QString::fromUtf8("é")
                                  << Encoding::Ucs2BigEndian;
        QTest::newRow("UCS-2 LE") << Encoding::Ucs2LittleEndian << QString::fromUtf8("é")
                                  << Encoding::Ucs2LittleEndian;
        QTest::newRow("ANSI") << Encoding::Ansi << QStringLiteral("plain text") << Encoding::Ansi;
    }
    void savedDocumentReopens() {
        QFETCH(Encoding, encoding);
        QFETCH(QString, text);
        QFETCH(Encoding, reopened);
        type(text);
        doc_->setEncoding(encoding);
        saveAnswers_ << path("seven.zys");
        QVERIFY(doc_->save());
        // The save has cleared the mark, so opening the file asks nothing and no answer needs to
        // be queued.
        QVERIFY(doc_->OpenMacroFile(path("seven.zys")));
        QCOMPARE(doc_->encoding(), reopened);
        QCOMPARE(text_.value, text);
    }

    void recentEntries() {
        writeFile(path("one.zys"), "1");
        QVERIFY(doc_->OpenMacroFile(path("one.zys")));
        QVERIFY(doc_->OpenMacroFile(path("one.zys")));
        QCOMPARE(doc_->recent().count(), 1);
        doc_->recent().insertTop(path("gone.zys"));
        // gone.zys is entry 0 and one.zys entry 1. The failed open drops the dead entry, the count
        // falls from 2 to 1, one.zys moves up, and the same index opens it below.
        QVERIFY(!doc_->openRecent(0));
        QCOMPARE(box_test::last().text,
                 QStringLiteral("The file '%1' does not exist.").arg(path("gone.zys")));
        QCOMPARE(box_test::last().kind, BoxKind::Warning);
        QCOMPARE(doc_->recent().count(), 1);
        QVERIFY(doc_->openRecent(0));
    }

    void dropOpensTheFirstFile() {
        // 200 letters and ".zys" make a name of 204 bytes, long but within the usual limit of 255.
        const QString longName = path(QString(300, QLatin1Char('d')).left(200) + ".zys");
        writeFile(longName, "long");
        writeFile(path("second.zys"), "2");
        // third.zys is never created; the call succeeds all the same, because only the first path
        // decides.
        QVERIFY(doc_->openDropped({longName, path("second.zys"), path("third.zys")}));
        QCOMPARE(doc_->currentFile(), longName);
        QCOMPARE(text_.value, QStringLiteral("long"));
    }
};

WAYFOLD_TEST(TestDocument)
#include "tst_document.moc"
