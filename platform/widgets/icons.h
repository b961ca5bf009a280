#pragma once
// Pictures by name. A command's picture comes from the desktop's icon theme by its
// freedesktop name ("document-open", "edit-cut"), else from the set the suite bundles
// (SVG, compiled into every program), so that a desktop without that theme shows the
// same commands with pictures. The suite's own pictures (connection kinds, the tray
// icon) are always the bundled ones, so that they look alike in every program.
//
// A picture is looked up and read when it is first drawn or asked about (its sizes, a
// pixmap), not when the icon is made: a window's menus hold many pictures that nobody
// sees until a menu opens. Whether an icon is null is known at once.
#include <QIcon>
#include <QString>

#include <functional>

namespace platform {

// The theme's picture of `name`, else the bundled one; a null icon when neither has it.
QIcon themedIcon(const QString& name);
// The bundled picture of `name` only; a null icon when the suite bundles none.
QIcon bundledIcon(const QString& name);
// True when the suite bundles a picture of that name.
bool hasBundledIcon(const QString& name);

// An icon that `make` makes when it is first drawn or asked about, and that then draws
// and answers as the icon made; a copy made before that makes its own. The icon is
// never null (its nullness must be known before it is made).
QIcon iconOnDemand(std::function<QIcon()> make);

// A program's identity on the desktop: its window icon (the installed application
// picture `iconName`, else the bundled one) and the desktop entry that describes it
// ("wayfold" for wayfold.desktop).
void setApplicationIdentity(const QString& iconName, const QString& desktopFileName);

} // namespace platform
