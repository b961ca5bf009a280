#pragma once
// Puts the menu font on a window's menus. A menu component is a menu or menu bar whose
// object name begins with "PM" or "MN" (compared in upper case); its font size is the
// menu font's percentage of the system's menu font size.
#include "organizer/core/settings/menu_font.h"
#include "organizer/core/settings/settings_store.h"

class QWidget;

namespace organizer {

// The name of the dynamic property that holds a menu component's size percentage.
extern const char* const kMenuFontPercentProperty;

// Every menu component of `window` (the window itself included) gets `name`, the
// percentage at `sizePosition` of the running generation's table, bold and italic.
void ApplyMenuFont(QWidget* window, const QString& name, int sizePosition, bool bold, bool italic);
// Every menu component of `window` gets that size percentage and keeps the rest.
void SetMenuFontPercent(QWidget* window, int percent);

// Shows the error box for a failed settings write; nothing when it succeeded.
void reportSettingsWriteError(QWidget* parent, const SettingsWriteResult& result);

} // namespace organizer
