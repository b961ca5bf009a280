#pragma once
// The editor's status bar "dxSBar": 0 messages, 1 caret position (or page), 2 the
// "  Modified" button, 3 the encoding sub-menu, 4 the keyboard state.
#include <QStatusBar>

class QLabel;
class QMenu;
class QToolButton;

namespace zysedit {

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent);

    void setMessage(const QString& text);
    QString message() const;
    // Written only when it differs.
    void setCaretText(const QString& text);
    QString caretText() const;
    void showModified(bool visible);
    QToolButton* modifiedButton() const { return modified_; }
    QToolButton* encodingButton() const { return encoding_; }
    void setEncodingName(const QString& name);
    // "CAPS", "NUM" and "SCRL" need the keyboard's lock state, which this build does not
    // read yet: those stay empty. "INS" or "OVR" follows the editor's insert state.
    void setInsertState(bool insert);
    QString keyboardText() const;

private:
    QLabel* message_;
    QLabel* caret_;
    QToolButton* modified_;
    QToolButton* encoding_;
    QLabel* keyboard_;
};

} // namespace zysedit
