#pragma once
// The editor control's keys, mouse and wheel: the Insert key switches between inserting
// and overwriting, the context menu opens from the Apps key and the right button, Ctrl
// with the wheel steps the font size (or the preview's zoom), and every key or mouse
// release and focus change refreshes the commands.
#include "editor/core/command_states.h"

#include <QKeySequence>
#include <QObject>
#include <QPoint>

#include <functional>

class QMenu;
class QsciScintilla;
class QWheelEvent;
class QWidget;

namespace zysedit {

// The window's outer position plus the editor's position inside it plus `offset`.
QPoint contextMenuPoint(const QWidget* window, const QWidget* editor, QPoint offset);

class MemoEvents : public QObject {
    Q_OBJECT
public:
    MemoEvents(QWidget* window, QsciScintilla* memo, QMenu* contextMenu);

    bool insertState() const { return insert_; }
    void setInsertState(bool insert);

    // Whether a key belongs to one of the window's commands: the editor control then
    // leaves it to the command instead of acting on it itself.
    std::function<bool(const QKeySequence&)> commandKey;
    // Called for every refresh (key and mouse release, focus entry and exit).
    std::function<void()> refresh;
    // Focus left the editor: the caret panel empties.
    std::function<void()> focusLeft;
    // The context menu is about to open (its conversion items follow the encoding).
    std::function<void()> contextMenuOpening;
    // The wheel's inputs that the window knows (the preview, the font-size list) and what
    // it does with a decision.
    std::function<WheelInput()> wheelState;
    std::function<void(const WheelDecision&)> wheelDecided;

    void openContextMenu(QPoint screenPoint);
    // The wheel over `widget` and its children (the print preview) is decided like the
    // wheel over the editor.
    void watchWheel(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void insertStateChanged(bool insert);
    void keyReleased();

private:
    // True when the wheel was used up.
    bool wheelTurned(const QWheelEvent& wheel);

    QWidget* window_;
    QsciScintilla* memo_;
    // Kept apart from the editor: this filter, a child of the editor, still sees events of
    // the editor's children while the editor is destroying them, when the editor's own
    // members may no longer be called.
    QWidget* viewport_;
    QMenu* contextMenu_;
    bool insert_ = true;
};

} // namespace zysedit
