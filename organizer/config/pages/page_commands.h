#pragma once
// The main window's commands on the node pages: Apply changes (F12), Actions > Show
// popup, and the Editor toolbar's word wrap and special characters buttons.
#include <QObject>

class QAction;
class QsciScintilla;

namespace config {

class CommandTable;
class TMainForm;

// The macro editor's word wrap and special characters as their two buttons are checked.
void applyEditorToggles(QsciScintilla& editor, const CommandTable& commands);

class PageCommands : public QObject {
    Q_OBJECT
public:
    explicit PageCommands(TMainForm& form);

    QAction* applyAction() const { return apply_; }
    QAction* showPopupAction() const { return showPopup_; }

    // Stores the pages into the focused node.
    void BtnApplyClick();
    void updateEnabling();

private:
    void wordWrapClick(bool checked);
    void specialCharsClick(bool checked);

    TMainForm& form_;
    QAction* apply_ = nullptr;
    QAction* showPopup_ = nullptr;
};

} // namespace config
