#pragma once
// Pictures for the commands: each ribbon command's freedesktop picture name (the
// desktop's theme draws it; the suite bundles one for every name), so that every button
// of the ribbon and the quick access toolbar and every menu row shows its picture.
#include <QIcon>
#include <QList>
#include <QString>

class QAction;

namespace zysedit {

// The picture name of the command with this object name; empty for commands without a
// picture (the encoding choices and conversions).
QString commandIconName(const QString& objectName);
QIcon commandIcon(const QAction* action);
void giveIcons(const QList<QAction*>& actions);
// The recent-file pin: a pin lying on its side when off, stuck upright when on (the
// icon's Off and On states), drawn here so that it never depends on a font's glyphs.
QIcon pinIcon();

} // namespace zysedit
