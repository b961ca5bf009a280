#pragma once
// The editor's status bar "dxSBar": 0 messages, 1 caret position (or page), 2 the
// "  Modified" button, 3 the encoding sub-menu, 4 the keyboard state.
#include "platform/keyboard_indicators.h"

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
    // "CAPS", "NUM" and "SCRL" while those locks are on (nothing where the keyboard's
    // state cannot be read), then "INS" or "OVR" for the editor's insert state.
    void setInsertState(bool insert);
    void setLockKeys(const platform::LockKeys& keys);
    // Reads the keyboard's lock state again.
    void refreshLockKeys();
    QString keyboardText() const;

private:
    void showKeyboardState();

    bool insert_ = true;
    platform::LockKeys locks_;
    QLabel* message_;
    QLabel* caret_;
    QToolButton* modified_;
    QToolButton* encoding_;
    QLabel* keyboard_;
};

} // namespace zysedit
