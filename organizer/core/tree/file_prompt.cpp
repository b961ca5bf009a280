/*
 * Decides whether the open tree may be replaced or closed, and builds the texts, recent-files list
 * and start folder that go with the file commands. Both gates, promptBeforeReplacingTree and
 * CanCloseFile, settle pending node edits before any save, so a save follows the user's decision
 * on them. Nothing is remembered between steps: the host is asked again after an apply or a save,
 * and its state tells whether that step succeeded.
 */
#include "organizer/core/tree/file_prompt.h"

#include <QFileInfo>

namespace organizer {

QString configWindowTitle(const QString& displayName, bool modified) {
    return QStringLiteral("Wayfold Configuration - [") + displayName +
           (modified ? QStringLiteral("*") : QString()) + QStringLiteral("]");
}

QByteArray bareFileName(const QByteArray& currentFile) {
    if (currentFile.isEmpty())
        return kNonameFileName;
    // A missing separator gives -1, so the larger index is the last separator of either kind. For
    // "C:\a/b.wfx" the indexes are 4 and 2, which leaves "b.wfx"; with neither, the whole text is
    // the name.
    const qsizetype cut = qMax(currentFile.lastIndexOf('/'), currentFile.lastIndexOf('\\'));
    return cut >= 0 ? currentFile.mid(cut + 1) : currentFile;
}

QByteArray applyQuestionText(const QByteArray& nodeName) {
    return "Do you want to apply the changes made to  '" + nodeName + "' ?";
}

QByteArray saveQuestionText(const QByteArray& currentFile) {
    return "Do you want to save the changes made to " + bareFileName(currentFile) + "?";
}

QByteArray infoItemCaption(const QByteArray& currentFile) {
    return "Information for " + bareFileName(currentFile) + " ...";
}

namespace {

// The apply question; false when it was cancelled.
bool resolvePendingEdits(FilePromptHost& host) {
    if (!host.nodeEditsPending())
        return true;
    switch (host.ask(applyQuestionText(host.pendingNodeName()))) {
    case PromptAnswer::Yes:
        host.applyNodeEdits();
        // An apply that was refused (a text the file cannot hold) leaves them pending.
        return !host.nodeEditsPending();
    case PromptAnswer::No:
        host.dropNodeEdits();
        return true;
    case PromptAnswer::Cancel:
        break;
    }
    return false;
}

} // namespace

PromptAnswer AskApplyAndSave(FilePromptHost& host) {
    if (!resolvePendingEdits(host))
        return PromptAnswer::Cancel;
    // No also stands for "nothing to save", so callers handle an unmodified file just like a
    // refused save.
    if (!host.fileModified())
        return PromptAnswer::No;
    return host.ask(saveQuestionText(host.currentFileName()));
}

bool promptBeforeReplacingTree(FilePromptHost& host) {
    switch (AskApplyAndSave(host)) {
    case PromptAnswer::Cancel:
        return false;
    case PromptAnswer::Yes:
        host.save();
        break;
    case PromptAnswer::No:
        // Giving up the changes has to clear the modified state, or the check below would still
        // refuse the replacement.
        host.unmarkFile();
        break;
    }
    return !host.fileModified();
}

bool CanCloseFile(FilePromptHost& host, bool autoSave) {
    // With edits pending but the file unmodified, autoSave does not apply and the ordinary
    // questions below are asked.
    if (autoSave && host.fileModified()) {
        if (!resolvePendingEdits(host))
            return false;
        host.save();
        return !host.fileModified();
    }
    switch (AskApplyAndSave(host)) {
    case PromptAnswer::Cancel:
        return false;
    case PromptAnswer::Yes:
        host.save();
        return !host.fileModified();
    // The tree is not being replaced here, so the file keeps its modified mark and the close
    // simply goes ahead.
    case PromptAnswer::No:
        break;
    }
    return true;
}

QList<QByteArray> recentFilesFromSetting(const QByteArray& stored) {
    QList<QByteArray> files;
    for (const QByteArray& line : stored.split('\n')) {
        // Splitting at LF leaves the CR on each line, and trimming removes it. Blank lines are
        // skipped, and a repeated path keeps its first position.
        const QByteArray path = line.trimmed();
        if (!path.isEmpty() && !files.contains(path))
            files.append(path);
    }
    // Cutting comes after the filtering, so blanks and duplicates do not use up places.
    return files.mid(0, kRecentFileLimit);
}

QByteArray recentFilesSetting(const QList<QByteArray>& files) {
    return files.join("\r\n");
}

QList<QByteArray> withRecentFile(QList<QByteArray> files, const QByteArray& file) {
    // Paths are compared byte for byte, so two spellings of one path remain separate entries.
    files.removeAll(file);
    files.prepend(file);
    return files.mid(0, kRecentFileLimit);
}

QList<QByteArray> withoutRecentFile(QList<QByteArray> files, int index) {
    if (index >= 0 && index < files.size())
        files.removeAt(index);
    return files;
}

std::array<RecentFileItem, kRecentFileLimit> recentFileItems(const QList<QByteArray>& files,
                                                             bool fullPath) {
    std::array<RecentFileItem, kRecentFileLimit> items{};
    // Items beyond the end of the list keep their defaults: invisible, with empty texts.
    for (int k = 0; k < kRecentFileLimit && k < files.size(); ++k) {
        RecentFileItem& item = items[std::size_t(k)];
        item.visible = true;
        item.caption = fullPath ? files[k] : bareFileName(files[k]);
        item.hint = files[k];
    }
    return items;
}

QString dialogStartFolder(const QString& currentFile, const QString& lastFolder,
                          const QString& home) {
    const auto existing = [](const QString& folder) {
        return !folder.isEmpty() && QFileInfo(folder).isDir();
    };
    if (!currentFile.isEmpty()) {
        // Only the folder has to exist; the file itself may be gone.
        QString folder = QFileInfo(currentFile).absolutePath();
        if (existing(folder))
            return folder;
    }
    if (existing(lastFolder))
        return QFileInfo(lastFolder).absoluteFilePath();
    return home;
}

} // namespace organizer
