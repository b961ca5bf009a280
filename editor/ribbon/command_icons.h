#pragma once
// Pictures for the commands: the style's standard pictures where one fits, else a tile
// with the caption's first letters, so that every button of the quick access toolbar
// shows something.
#include <QIcon>
#include <QList>

class QAction;

namespace zysedit {

QIcon CommandIcon(const QAction* action);
void GiveIcons(const QList<QAction*>& actions);
// The recent-file pin: a pin lying on its side when off, stuck upright when on (the
// icon's Off and On states), drawn here so that it never depends on a font's glyphs.
QIcon PinIcon();

} // namespace zysedit
