#pragma once
// Per-user work folders and the temporary run files of the organizer programs.
//
// The folders lie under the local application-data folder plus the program family's
// folder name ("Wayfold"; the macro editor has "ZYSEdit"): "Logs" for session logs and
// "Temp_ZYS" for the temporary macro and configuration copies. Composed macros can hold
// prompted passwords, so "Temp_ZYS" is made readable by its owner only and every file
// written into it is too.
#include <QByteArray>
#include <QString>

namespace organizer {

class UserQuestions;

constexpr char kWorkFolderName[] = "Wayfold";
constexpr char kLogsFolderName[] = "Logs";
constexpr char kTempFolderName[] = "Temp_ZYS";

struct DataFolderOptions {
    QByteArray familyFolder = kWorkFolderName;
    // Told the error "Cannot create directory<path>"; none: nobody is told (the macro
    // editor's variant, and callers that only clean up).
    UserQuestions* messages = nullptr;
};

// The work folder `sub` (a name such as "Logs"), created on demand, with a trailing
// separator. Falls back to the program's own folder when the system has no local
// application-data folder. Empty when a folder cannot be made.
QByteArray DataFolder(const QByteArray& sub, const DataFolderOptions& options = {});

// Number of temporary-file slots: the counter runs 1..128 and then wraps.
constexpr int kRunFileSlots = 128;

// The counter that numbers a program's temporary run files. Each run takes the current
// value and moves it on; a value beyond 128 wraps to 1 before it is used.
class RunFileCounter {
public:
    explicit RunFileCounter(int start = 1) : value_(start) {}
    int take();
    int value() const { return value_; }
    void set(int value) { value_ = value; }

private:
    int value_;
};

// The name prefixes of one program's temporary run files.
struct RunFilePrefixes {
    QByteArray macro; // "~macroC" + n + ".zys"
    QByteArray ini;   // "~ZYiniC" + n + ".ini"
};
// The configuration utility's and the launcher's prefixes.
RunFilePrefixes utilityRunFiles();
RunFilePrefixes launcherRunFiles();

QByteArray runMacroFileName(const RunFilePrefixes& prefixes, int n);
QByteArray runIniFileName(const RunFilePrefixes& prefixes, int n);

// Deletes the run files of these prefixes in `folder`: names made of the prefix, one or
// more digits and the extension, compared without regard to case. Only the digits may
// follow the prefix, so the launcher's "~macro" never takes the utility's "~macroC..."
// files. Files that cannot be deleted stay, without a message. Returns how many went.
int DeleteRunFiles(const QByteArray& folder, const RunFilePrefixes& prefixes);

} // namespace organizer
