#pragma once
// The main window's commands on the connection file as a whole: New, Open, Save, Save
// as, the four recent files, Import and Export connection and Close, with the questions
// that every command replacing the tree asks first (apply the node's pending edits,
// then save the modified file) and the File menu's items that follow the file.
#include "organizer/core/tree/file_prompt.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QFileDialog;

namespace config {

class TMainForm;

class FileCommands : public QObject {
    Q_OBJECT
public:
    explicit FileCommands(TMainForm& form);

    // The file dialogs: one open and one save dialog, titled per command.
    enum class DialogKind { Open, SaveAs, Import, Export };
    struct DialogRequest {
        DialogKind kind = DialogKind::Open;
        QString initialFile;
        // Where the dialog starts (organizer::DialogStartFolder).
        QString startFolder;
    };
    static QString dialogTitle(DialogKind kind);
    static void configureDialog(QFileDialog& dialog, const DialogRequest& request);
    // Shows the dialog and returns the chosen path, empty when cancelled. Tests replace
    // it; by default it runs a QFileDialog configured by configureDialog.
    std::function<QString(const DialogRequest&)> chooseFile;

    // The apply question for pending node edits, then the save question for a modified
    // file; No when there is nothing to save.
    organizer::PromptAnswer AskApplyAndSave();
    // The questions, then an empty tree; false when the user cancelled or the save did
    // not happen.
    bool PromptAndClearTree();
    // The window's close query.
    bool CanCloseFile();

    // --- commands ---
    void btnNewTableClick();
    void btnOpenTableClick();
    // Save and Save as: true when the tree was written (under the current name or, when
    // that folder took no file, under one the user chose instead).
    bool btnSaveTableClick();
    bool btnSaveAsTableClick();
    void mnImportConnectionClick();
    void mnExportConnectionClick();
    // Recent file `index` (0..3).
    void mnMRUClick(int index);
    // The launcher asked to open the file stored in "WFXFile2Edit".
    void openFile2Edit();
    // The connection file writer found that its target folder takes no new file and the
    // user wants to write elsewhere: the dialog of the command that was writing.
    void saveElsewhere();

    // The file moves to the top of the recent files (at most four).
    void addRecentFile(const QByteArray& fileName);
    QAction* recentItem(int index) const { return recentItems_.at(std::size_t(index)); }
    // Recent items, the Info caption and the emulator submenu, as the File menu opens.
    void updateFileMenu();

private:
    class PromptHost;
    QString choose(DialogKind kind, const QString& initialFile);
    // After the questions agreed: reads the file as the current one, then stores the
    // settings whether or not it was read.
    void openAfterPrompt(const QByteArray& fileName);
    bool writeSelected(const QByteArray& fileName);
    void updateRecentItems();

    TMainForm& form_;
    std::array<QAction*, organizer::kRecentFileLimit> recentItems_{};
    // The folder of the last file chosen in one of the dialogs, for the next one.
    QString lastFolder_;
    bool exporting_ = false;
    bool savedElsewhere_ = false;
};

} // namespace config
