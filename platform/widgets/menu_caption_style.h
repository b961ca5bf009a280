#pragma once
// Menu rows of a usable width whatever their captions hold. A menu is as wide as its
// widest row, so one caption of thousands of characters would stretch the menu across
// the screen and push the sub-menu arrows of every row off it. A caption wider than the
// limit is shown shortened, with an ellipsis in its middle (both ends of a name are what
// tells names apart); the item keeps its whole text, so its accessible name and its
// tooltip (SplitMenu, and the launcher's long-level list) give the whole caption.
#include <QString>

class QFontMetrics;
class QWidget;

namespace platform {

// The widest a caption is shown, in pixels, for a font whose average character is
// `averageCharWidth` wide on a screen `screenWidth` wide: sixty characters, or a third
// of the screen where that is less, but never fewer than twelve characters.
int menuCaptionLimit(int averageCharWidth, int screenWidth);
// The limit for a caption in `metrics` shown by `widget` (on its screen).
int menuCaptionLimitFor(const QFontMetrics& metrics, const QWidget* widget);
// `caption` as a row shows it: whole when it fits `limit`, else shortened in the middle
// (a shortcut after a tab is kept as it is).
QString shownMenuCaption(const QString& caption, const QFontMetrics& metrics, int limit);
// Whether a row of `caption` is shown shortened.
bool menuCaptionShortened(const QString& caption, const QFontMetrics& metrics, int limit);

// Makes the application's style measure and paint menu rows so. Call once, after the
// application object exists and before the first menu is made.
void installMenuCaptionStyle();
// Whether this program's menus shorten long captions (the style is installed).
bool menuCaptionStyleInstalled();

} // namespace platform
