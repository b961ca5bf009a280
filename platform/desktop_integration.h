#pragma once
// The desktop's own mechanisms for what Windows keeps in the per-user "Classes" and "Run"
// keys: a file type (a shared-mime-info package), the program that opens
// it (a .desktop entry, optionally with extra actions, optionally the type's default
// handler in mimeapps.list) and a program started at logon (an autostart entry). Every
// file is per user, under $XDG_DATA_HOME (else ~/.local/share) and $XDG_CONFIG_HOME
// (else ~/.config); nothing outside them is written.
#include "platform/outcome.h"

#include <QString>
#include <QStringList>

namespace platform {

// The outcome of a write or removal: its error says what failed, for the caller's box.
using DesktopResult = Outcome<>;

// One Exec line: the program with its fixed arguments, then a field code such as "%f"
// (empty for none). Quoted and escaped by the Desktop Entry rules when written.
struct DesktopCommand {
    QString program;
    QStringList arguments;
    QString fieldCode;
};

struct DesktopAction {
    QString id;   // "Edit"
    QString name; // shown in the desktop's menu
    DesktopCommand command;
};

struct DesktopApplication {
    QString fileName; // "wayfold-wfx.desktop"
    QString name;
    QString icon;     // path or icon name; may be empty
    QString mimeType; // the type it opens; may be empty
    DesktopCommand command;
    QList<DesktopAction> actions;
    bool makeDefault = false; // also the type's default handler in mimeapps.list
};

struct MimeTypeInfo {
    QString packageName; // "wayfold-wfx" -> mime/packages/wayfold-wfx.xml
    QString mimeType;    // "application/x-wayfold-wfx"
    QString comment;
    QString globPattern; // "*.wfx", matched without regard to case
};

// The Exec value of a command as it stands in a .desktop file (quoting, "%%" for a
// literal percent, then the key file's own backslash escaping).
QString desktopExecLine(const DesktopCommand& command);

// Folders in use.
QString desktopDataHome();
QString desktopConfigHome();
QString desktopApplicationPath(const QString& fileName);
QString mimePackagePath(const QString& packageName);
QString autostartPath(const QString& fileName);

DesktopResult writeMimeType(const MimeTypeInfo& info);
DesktopResult removeMimeType(const QString& packageName);
// Writes the entry; with makeDefault also the default handler of its type.
DesktopResult writeDesktopApplication(const DesktopApplication& app);
// Removes the entry and every default-handler line that names it.
DesktopResult removeDesktopApplication(const QString& fileName);
// The Exec value of an entry's main group ("" when there is no such file or line).
QString desktopEntryExec(const QString& path);
// The handler mimeapps.list names for a type ("" when none).
QString defaultApplicationFor(const QString& mimeType);

// `icon`: an icon name of the desktop's theme (or a path); empty for none.
DesktopResult writeAutostartEntry(const QString& fileName, const QString& name,
                                  const DesktopCommand& command, const QString& icon = {});
DesktopResult removeAutostartEntry(const QString& fileName);

// Tells the desktop's caches about changed types and entries (update-mime-database,
// update-desktop-database), where those tools are installed. Best effort: the files
// above are what counts.
void notifyDesktopAssociationsChanged();

} // namespace platform
