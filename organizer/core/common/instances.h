#pragma once
// How the organizer programs (configuration utility, tray launcher, version viewer)
// find each other: the per-user name prefix, the process finder and the per-user
// instance semaphores.
#include "platform/named_semaphore.h"
#include "platform/process_finder.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace organizer {

// The user's login name, at most 252 characters; every message and semaphore name of
// the organizer starts with it.
QString CurrentUserName();

// Semaphore names, after the user-name prefix.
inline constexpr char kConfigUtilitySemaphore[] = "WayfoldcSemaphore";
inline constexpr char kLauncherSemaphore[] = "WayfoldSemaphore";
inline constexpr char kViewerSemaphore[] = "WayfoldVSemaphore";

// Executable names as the programs look for each other.
inline constexpr char kLauncherExe[] = "wayfold.exe";
inline constexpr char kConfigUtilityExe[] = "wayfoldc.exe";
inline constexpr char kViewerExe[] = "wayfoldv.exe";
inline constexpr char kCompanionExe[] = "wayfoldi.exe";
inline constexpr char kEmulatorExe[] = "zyview.exe";
inline constexpr char kEditorExe[] = "zysedit.exe";

// The box of the utility or the viewer started on its own: "ERROR: <program> is
// extension of <launcher> and cannot run as standalone program.", with the programs
// named as their executables are named here ("Wayfoldc.exe" is "Wayfoldc").
inline constexpr char kStandaloneErrorForm[] =
    "ERROR: %1 is extension of %2 and cannot run as standalone program.";
QByteArray standaloneErrorText(const QString& programExe);

using platform::NameTest;
using platform::OwnerTest;

// The process list the finder reads; /proc unless a test puts another in its place
// (pass nullptr to go back to /proc).
const platform::ProcessList& processList();
void setProcessList(const platform::ProcessList* list);

// Whether a process named like `exeName` runs for (or, with OtherUser, not for)
// `userName`.
bool IsProcessRunning(const QString& exeName, const QString& userName, NameTest nameTest,
                      OwnerTest ownerTest);

// The named semaphores in use; lock files in the runtime folder unless a test puts
// others in their place (nullptr goes back).
platform::NamedSemaphores& namedSemaphores();
void setNamedSemaphores(platform::NamedSemaphores* semaphores);

// What to do with the handle when the semaphore existed already.
enum class ExistingSemaphore {
    Close, // the utility and the viewer
    Keep,  // the launcher: keeps the name alive should the running launcher end first
};

// Creates the semaphore `name` (the full, prefixed name). True when this is the first
// instance, also when the semaphore cannot be created; false when it existed. `held`
// receives the handle to keep: the first instance keeps it until it ends; a later one
// only with ExistingSemaphore::Keep.
bool CreateInstanceSemaphore(const QString& name, std::unique_ptr<platform::SemaphoreHandle>& held,
                             ExistingSemaphore existing = ExistingSemaphore::Close);

} // namespace organizer
