/*
 * Carries the macro document through opening, conversion, saving and closing. Opening first gives
 * up the old document through newDocument, then reads the bytes, detects their encoding and loads
 * the decoded text; saving goes the other way, past two possible questions and into a safe write.
 * These flows share the file name, the encoding, the modified mark and the stamp of the file on
 * disk. New, Open and the close question judge a save by the modified mark, which stays set when
 * the save was cancelled or failed. The window learns of changes through optional callbacks.
 */
#include "editor/core/document.h"

#include "editor/core/editor_settings.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/run_files.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace zysedit {

QString FileDisplayName(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return path;
    return info.fileName();
}

// A changed document without a file gives "Noname.ZYS* - ZYSEditor".
QString titleText(const QString& currentFile, bool modified) {
    QString name =
        currentFile.isEmpty() ? QString::fromLatin1(kNoname) : FileDisplayName(currentFile);
    if (modified)
        name += QLatin1Char('*');
    return name + QLatin1String(kTitleSuffix);
}

QString changedOnDiskQuestion(const QString& path) {
    return QStringLiteral("The file \"%1\" was changed by another program since it was "
                          "opened or saved here.\r\rOverwrite it with your version?")
        .arg(path);
}

QString caretText(int line, int column) {
    return QStringLiteral("Ln. %1   Col. %2").arg(line).arg(column);
}

Document::Document(DocumentText& text, DocumentServices services, QWidget* dialogParent)
    : text_(text), services_(std::move(services)), parent_(dialogParent) {}

platform::BoxResult Document::box(const QString& text, platform::BoxKind kind,
                                  platform::BoxButtons buttons) {
    return platform::messageBox(parent_, text, title(), kind, buttons);
}

void Document::notify() {
    // Calling an empty std::function throws std::bad_function_call, so every service is tested
    // before use and the owner may leave out those it does not need.
    if (services_.stateChanged)
        services_.stateChanged();
}

void Document::UpdateTitle(bool modified) {
    modified_ = modified;
    notify();
}

// An unmodified document answers No without showing a question, so callers treat "nothing to save"
// and "do not save" alike.
platform::BoxResult Document::AskSaveChanges() {
    if (!modified_)
        return platform::BoxResult::No;
    const QString name =
        currentFile_.isEmpty() ? QString::fromLatin1(kNoname) : QFileInfo(currentFile_).fileName();
    return box(QStringLiteral("Do you want to save the changes made to %1?").arg(name),
               platform::BoxKind::Warning, platform::BoxButtons::YesNoCancel);
}

bool Document::CanCloseDocument() {
    if (!modified_)
        return true;
    switch (AskSaveChanges()) {
    case platform::BoxResult::No:
        return true;
    case platform::BoxResult::Yes:
        // The save can still end in a cancelled dialog or a failed write, so the modified mark
        // decides whether closing may go on, not the answer Yes.
        save();
        return !modified_;
    default:
        return false;
    }
}

bool Document::newDocument() {
    const platform::BoxResult answer = AskSaveChanges();
    if (answer == platform::BoxResult::Cancel)
        return false;
    // A No clears the mark here, because the text is to be dropped; after a Yes only a successful
    // save clears it. The check below then needs to look at nothing but the mark.
    if (answer == platform::BoxResult::Yes)
        save();
    else
        UpdateTitle(false);
    if (modified_)
        return false; // the Save As dialog was cancelled, or the write failed
    text_.clearAll();
    currentFile_.clear();
    onDisk_.forget();
    UpdateTitle(false);
    if (services_.cleared)
        services_.cleared();
    return true;
}

bool Document::open() {
    QString folder;
    if (!currentFile_.isEmpty() && QFileInfo(currentFile_).isFile())
        folder = QFileInfo(currentFile_).absolutePath();
    const QString path = services_.openFileName ? services_.openFileName(folder) : QString();
    if (path.isEmpty())
        return false;
    return OpenMacroFile(path);
}

bool Document::OpenMacroFile(const QString& path) {
    // The mark tells whether the old document was given up: after Cancel or a failed save it is
    // still set, and the new file is not touched.
    newDocument();
    if (modified_)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Passing both values to one arg() call fills the places in a single pass, so a path that
        // itself contains "%2" is shown as it is. Two chained calls would replace that part too.
        box(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()),
            platform::BoxKind::Error);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        box(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()),
            platform::BoxKind::Error);
        return false;
    }
    // The stamp is taken from the open handle, so it describes the file that was read, even if
    // another program has meanwhile put a different one under the same path.
    onDisk_.remember(path, platform::fileStamp(file.handle()));
    // Only the first four bytes decide the encoding; decodeText then gets the whole content, those
    // bytes included.
    encoding_ = detectEncodingOf(bytes.left(4));
    const QString text = decodeText(bytes, encoding_);
    text_.loadText(text);
    if (services_.opened)
        services_.opened(text);
    addRecent(path);
    currentFile_ = path;
    // Comes after the loading, so that a modified mark set while the text went into the editor
    // does not remain.
    UpdateTitle(false);
    return true;
}

// Gives the encoding to write with, or nothing when the user cancels. The document's own encoding
// is not changed here, since save() adopts the answer only once the write has succeeded.
std::optional<Encoding> Document::confirmLossySave() {
    if (encodingKeeps(text_.text(), encoding_))
        return encoding_;
    const platform::BoxResult answer =
        box(QStringLiteral("The text holds characters that the %1 encoding cannot keep; saved "
                           "as %1 they become \"?\".\r\rSave it as UTF-8, which keeps them? "
                           "Yes saves as UTF-8, No saves as %1, Cancel does not save.")
                .arg(encodingName(encoding_)),
            platform::BoxKind::Warning, platform::BoxButtons::YesNoCancel);
    if (answer == platform::BoxResult::Cancel)
        return std::nullopt;
    return answer == platform::BoxResult::Yes ? Encoding::Utf8 : encoding_;
}

bool Document::confirmOverwrite() {
    if (!onDisk_.changedOnDisk(currentFile_))
        return true;
    return box(changedOnDiskQuestion(currentFile_), platform::BoxKind::Warning,
               platform::BoxButtons::YesNo) == platform::BoxResult::Yes;
}

bool Document::save() {
    if (currentFile_.isEmpty())
        return saveAs();
    // No: the other program's version stays on disk, the text stays here unsaved.
    if (!confirmOverwrite()) {
        notify();
        return false;
    }
    const std::optional<Encoding> encoding = confirmLossySave();
    if (!encoding)
        return false;
    // A failed write leaves the old file as it was, and the document its encoding.
    if (const platform::Outcome<> written =
            platform::writeFileSafely(currentFile_, encodeText(text_.text(), *encoding));
        !written) {
        box(QStringLiteral("Cannot write file \"%1\". %2.").arg(currentFile_, written.error()),
            platform::BoxKind::Error);
        notify();
        return false;
    }
    encoding_ = *encoding;
    // Without the new stamp, the next save could take this write for another program's change and
    // ask about it.
    onDisk_.rememberNow(currentFile_);
    UpdateTitle(false);
    if (services_.templateFile && services_.templateSaved &&
        currentFile_ == services_.templateFile())
        services_.templateSaved();
    return true;
}

bool Document::saveAs() {
    const QString path = services_.saveFileName ? services_.saveFileName(currentFile_) : QString();
    if (path.isEmpty())
        return false;
    // Nothing written under the chosen name: the document keeps its own name, and the
    // recent list gains no entry for a file that is not there.
    const QString previous = currentFile_;
    // save() works on currentFile_, so the chosen name must be in place before the call. As it is
    // not empty, save() does not come back here.
    currentFile_ = path;
    if (!save()) {
        currentFile_ = previous;
        notify();
        return false;
    }
    addRecent(path);
    return true;
}

bool Document::ConvertEncoding(Encoding target) {
    const QString current = text_.text();
    if (current.isEmpty()) {
        encoding_ = target;
        return true;
    }
    QString folder = services_.conversionFolder ? services_.conversionFolder() : QString();
    if (folder.isEmpty()) {
        organizer::DataFolderOptions options;
        options.familyFolder = "ZYSEdit";
        folder = organizer::nativePath(organizer::DataFolder(organizer::kTempFolderName, options));
    }
    // The text goes through a file in the target encoding, so that what the encoding cannot
    // hold comes back as the encoder's replacement.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("encXXXXXX")));
    // QDir takes an empty path for the current directory. Testing the folder first keeps open()
    // from creating the temporary file there.
    if (folder.isEmpty() || !file.open()) {
        box(QStringLiteral("Encoding conversion failed."), platform::BoxKind::Error);
        return false;
    }
    // A buffered write can succeed before the bytes reach the disk, so flush() is tested as well;
    // otherwise a full disk could go unnoticed and cut the text short.
    const bool written = file.write(encodeText(current, target)) >= 0 && file.flush();
    file.seek(0);
    const QByteArray bytes = file.readAll();
    if (!written) {
        box(QStringLiteral("Encoding conversion failed."), platform::BoxKind::Error);
        return false;
    }
    // Text the target holds whole comes back unchanged: the editor keeps it, and with it
    // the undo history.
    const QString converted = decodeText(bytes, target);
    if (converted != current)
        text_.replaceKeepingView(converted);
    encoding_ = target;
    return true;
}

void Document::convertTo(Encoding target) {
    // UTF-8 can hold every Unicode character, so the trip through a file is skipped and only the
    // encoding changes.
    if (target == Encoding::Utf8)
        encoding_ = Encoding::Utf8;
    else
        ConvertEncoding(target);
    UpdateTitle(true);
}

bool Document::openRecent(int index) {
    if (index < 0 || index >= recent_.count())
        return false;
    // The path must be a copy: OpenMacroFile adds it to this same list, which could invalidate a
    // reference to the entry. The file is checked first because OpenMacroFile gives up the current
    // document before it tries to read.
    const QString path = recent_.at(index).text;
    if (QFileInfo(path).isFile())
        return OpenMacroFile(path);
    box(QStringLiteral("The file '%1' does not exist.").arg(FileDisplayName(path)),
        platform::BoxKind::Warning);
    recent_.remove(index);
    if (services_.recentChanged)
        services_.recentChanged();
    return false;
}

bool Document::openDropped(const QStringList& paths) {
    if (paths.isEmpty())
        return false;
    return OpenMacroFile(paths.first());
}

void Document::addRecent(const QString& path) {
    recent_.insertTop(path);
    TrimRecentFiles();
}

void Document::TrimRecentFiles() {
    recent_.trim();
    // A list that cannot be stored is reported but stays in use, and the pane is refreshed either
    // way.
    if (!SaveRecentFiles())
        box(settingsNotStoredText({QStringLiteral("recent files")}), platform::BoxKind::Error);
    if (services_.recentChanged)
        services_.recentChanged();
}

SettingsWriteResult Document::SaveRecentFiles() {
    return writeRecentFiles(recent_.toStored());
}

} // namespace zysedit
