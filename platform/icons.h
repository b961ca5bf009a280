#pragma once
// Pictures by name. A command's picture comes from the desktop's icon theme by its
// freedesktop name ("document-open", "edit-cut"), else from the set the suite bundles
// (SVG, compiled into every program), so that a desktop without that theme shows the
// same commands with pictures. The suite's own pictures (connection kinds, the tray
// icon) are always the bundled ones, so that they look alike in every program.
#include <QIcon>
#include <QString>

namespace platform {

// The theme's picture of `name`, else the bundled one; a null icon when neither has it.
QIcon themedIcon(const QString& name);
// The bundled picture of `name` only; a null icon when the suite bundles none.
QIcon bundledIcon(const QString& name);
// True when the suite bundles a picture of that name.
bool hasBundledIcon(const QString& name);

// A program's identity on the desktop: its window icon (the installed application
// picture `iconName`, else the bundled one) and the desktop entry that describes it
// ("wayfold" for wayfold.desktop).
void setApplicationIdentity(const QString& iconName, const QString& desktopFileName);

} // namespace platform
