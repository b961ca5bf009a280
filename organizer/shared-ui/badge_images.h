#pragma once
// The organizer's small pictures, drawn at run time: a rounded square in one colour with
// a white letter, and the clock that marks a scheduled connection. The launcher's menu
// and the configuration utility's tree draw their connection kinds the same way, so that
// a kind looks alike in both programs.
#include <QColor>
#include <QPixmap>
#include <QString>

namespace organizer {

// A `size` x `size` picture; `clock` adds the schedule clock in the lower right corner;
// an `opacity` below 1 fades the whole picture (the tree's cut nodes).
QPixmap DrawBadge(const QColor& fill, const QString& letter, bool clock, int size = 20,
                  qreal opacity = 1.0);

// The connection kinds both programs show.
enum class ConnectionBadge {
    Snippet, // a snippet: runs only inside other connections' macros
    Macro,   // a connection with a macro
    Orphan,  // a connection that does not inherit its parent's macro
};
QPixmap DrawConnectionBadge(ConnectionBadge kind, bool scheduled, int size = 20,
                            qreal opacity = 1.0);

} // namespace organizer
