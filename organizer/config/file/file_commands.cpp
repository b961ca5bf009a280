#include "organizer/config/file/file_commands.h"

#include "organizer/config/main_form.h"
#include "organizer/core/connection_file.h"
#include "organizer/core/service_routines.h"
#include "organizer/core/settings_store.h"
#include "organizer/core/user_messages.h"

#include <QFileDialog>
#include <QFileInfo>

namespace config {

using platform::BoxButtons;
using platform::BoxKind;
using platform::BoxResult;

namespace {

constexpr char kNoname[] = "Noname.WFX";
constexpr int kRecentFileCount = 4;

QByteArray fileNameOnly(const QByteArray& path) {
    const qsizetype cut = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return cut >= 0 ? path.mid(cut + 1) : path;
}

} // namespace

FileCommands::FileCommands(TMainForm& form) : QObject(&form), form_(form) {}

FileCommands::Answer FileCommands::AskApplyAndSave() {
    organizer::ConnectionTree& tree = form_.tree();
    const organizer::NodeId focused = tree.focusedNode();
    if (form_.NodeEditsPending() && focused != organizer::NoNode && tree.depth(focused) > 0) {
        const QByteArray question =
            "Do you want to apply the changes made to  '" + tree.data(focused).Name + "' ?";
        switch (
            organizer::showMessage(&form_, BoxKind::Warning, question, BoxButtons::YesNoCancel)) {
        case BoxResult::Yes:
            if (form_.services().applyNodeEdits)
                form_.services().applyNodeEdits();
            else
                form_.SetNodeModified(false);
            break;
        case BoxResult::No:
            form_.SetNodeModified(false);
            break;
        default:
            return Answer::Cancel;
        }
    }
    if (!form_.FileModified())
        return Answer::No;
    const QByteArray file = form_.CurrentFileName();
    const QByteArray name = file.isEmpty() ? QByteArray(kNoname) : fileNameOnly(file);
    switch (organizer::showMessage(&form_, BoxKind::Warning,
                                   "Do you want to save the changes made to " + name + "?",
                                   BoxButtons::YesNoCancel)) {
    case BoxResult::Yes:
        return Answer::Yes;
    case BoxResult::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool FileCommands::SaveFile() {
    const QByteArray file = form_.CurrentFileName();
    if (file.isEmpty()) {
        if (form_.services().saveFileAs)
            return form_.services().saveFileAs() && !form_.FileModified();
        const QString chosen =
            QFileDialog::getSaveFileName(&form_, QStringLiteral("Save Wayfold file as"), QString(),
                                         QStringLiteral("Wayfold file (*.WFX);;All files (*.*)"));
        if (chosen.isEmpty())
            return false;
        QString path = chosen;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".wfx");
        const QByteArray name = organizer::organizerPath(path);
        if (!organizer::WriteConnectionFile(form_.tree(), name, true, form_))
            return false;
        form_.setCurrentConnectionFile(name);
        AddRecentFile(name);
    } else if (!organizer::WriteConnectionFile(form_.tree(), file, true, form_)) {
        return false;
    }
    form_.UpdateWindowTitle(false);
    return true;
}

bool FileCommands::PromptAndClearTree() {
    const Answer answer = AskApplyAndSave();
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes)
        SaveFile();
    else
        form_.UpdateWindowTitle(false);
    if (form_.FileModified())
        return false;
    form_.CreateRootNode();
    form_.CurrentNode = organizer::NoNode;
    organizer::organizerSettings().LastWFXFile.clear();
    form_.SetNodeModified(false);
    form_.UpdateWindowTitle(false);
    form_.ShowFocusedNode();
    form_.RequestCommandUpdate();
    return true;
}

bool FileCommands::CanCloseFile() {
    if (form_.FileModified() && organizer::organizerSettings().AutoSave) {
        SaveFile();
        return !form_.FileModified();
    }
    switch (AskApplyAndSave()) {
    case Answer::Cancel:
        return false;
    case Answer::Yes:
        SaveFile();
        return !form_.FileModified();
    case Answer::No:
        return true;
    }
    return true;
}

void FileCommands::AddRecentFile(const QByteArray& fileName) {
    QByteArray& mru = organizer::organizerSettings().MRU;
    QList<QByteArray> files;
    for (QByteArray line : mru.split('\n')) {
        line = line.trimmed();
        if (!line.isEmpty() && line != fileName)
            files.append(line);
    }
    files.prepend(fileName);
    mru = files.mid(0, kRecentFileCount).join("\r\n");
}

void FileCommands::OpenFile2Edit() {
    if (!PromptAndClearTree())
        return;
    const QByteArray name = organizer::ReadSettingString(QStringLiteral("WFXFile2Edit"));
    if (organizer::ReadConnectionFile(form_.tree(), name, false, form_))
        AddRecentFile(name);
    form_.repaintTree();
    organizer::WriteSettingString(QStringLiteral("LastWFXFile"), name);
    form_.SaveSettings();
    form_.UpdateWindowTitle(false);
    form_.SetNodeModified(false);
    form_.ShowFocusedNode();
}

} // namespace config
