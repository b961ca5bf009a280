#pragma once
// The association of connection files with the tray launcher and the launcher's start at
// logon, both per user. The keys and values are kept in the per-user store exactly as the
// organizer has always laid them out (Software\Classes\.wfx, Software\Classes\wfxfile,
// Software\Microsoft\Windows\CurrentVersion\Run), and the same calls mirror them into the
// desktop's own mechanisms: a MIME type for "*.wfx", an application entry that opens such
// files with "-open" and edits them with "-edit", and an autostart entry with "-startup".
#include "platform/outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace organizer {

inline constexpr char kConnectionFileExtension[] = "wfx";
// The launcher's executable beside the utility.
inline constexpr char kLauncherProgram[] = "Wayfold";
// Name of the autorun value in the Run key.
inline constexpr char kAutorunValueName[] = "Wayfold.exe";
inline constexpr char kRunKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The desktop's MIME type of files with `extension` ("application/x-wayfold-wfx").
QString associationMimeType(const QByteArray& extension);

// Its error says what failed, for the caller's box.
using AssociationResult = platform::Outcome<>;

// QuoteIfSpaced(AppFilePath("Wayfold")): the launcher command the keys hold.
QByteArray launcherCommand();

// The four default values FileAssociationPresent compares, in the order written.
struct AssociationLayout {
    QByteArray key;   // below HKEY_CURRENT_USER
    QByteArray value; // default value; empty for a key written without one
};
QList<AssociationLayout> fileAssociationLayout(const QByteArray& extension,
                                               const QByteArray& launcher);

AssociationResult WriteFileAssociation(const QByteArray& extension, const QByteArray& launcher);
// Deletes both keys with their sub-keys and the old "Wayfoldc" key, and the desktop's
// entries. Keys that are not there are no failure.
AssociationResult RemoveFileAssociation(const QByteArray& extension);
// True when the four default values equal the expected texts exactly and the desktop's
// application entry runs this launcher.
bool FileAssociationPresent(const QByteArray& extension, const QByteArray& launcher);

// Writes L + " -startup" (or deletes the value) and the desktop's autostart entry.
AssociationResult SetAutorunEntry(bool on);
// True when the Run value contains the launcher's unquoted full path (letter case
// counts) and the autostart entry exists; a present entry is then written again in its
// exact form.
bool AutorunEntryPresent();

} // namespace organizer
