#pragma once
// The main window's commands on the connection file as a whole, with the questions
// that every command replacing the tree asks first: apply the node's pending edits,
// then save the modified file.
#include <QByteArray>
#include <QObject>

namespace config {

class TMainForm;

class FileCommands : public QObject {
    Q_OBJECT
public:
    explicit FileCommands(TMainForm& form);

    enum class Answer { Yes, No, Cancel };
    // The apply question for pending node edits, then the save question for a modified
    // file; No when there is nothing to save.
    Answer AskApplyAndSave();
    // Writes the tree to the current file, or asks for a name first; false when
    // nothing was written.
    bool SaveFile();
    // The questions, then an empty tree; false when the user cancelled or the save did
    // not happen.
    bool PromptAndClearTree();
    // The window's close query.
    bool CanCloseFile();
    // The file moves to the top of the recent files (at most four).
    void AddRecentFile(const QByteArray& fileName);
    // The launcher asked to open the file stored in "WFXFile2Edit".
    void OpenFile2Edit();

private:
    TMainForm& form_;
};

} // namespace config
