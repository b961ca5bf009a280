#pragma once
// The launcher's run of one VTData record: the macro of the record's whole branch with
// the variables replaced, written as "~macro<n>.zys" with a configuration copy
// "~ZYini<n>.ini" into the private "Temp_ZYS" folder, and the emulator started with both.
// Unlike the configuration utility's runs it has no export, no run-all mode and no
// wait for the files; only the record's own colour set is applied. The steps it shares
// with the utility are organizer::PrepareRun.
#include "organizer/core/run/run_files.h"
#include "organizer/launcher/connection_list.h"
#include "organizer/launcher/launcher_settings.h"

#include <QByteArray>

class QWidget;

namespace launcher {

enum class RunOutcome {
    Started,
    Cancelled, // the user chose Cancel at the pop-up text
    Failed,    // reported to the user
};

extern const char* const kLauncherEmulatorMissingMessage;

class LauncherRunner {
public:
    // `nodes` and `settings` are the launcher's and must outlive the runner.
    LauncherRunner(const VTDataArray& nodes, const LauncherSettings& settings);

    // Runs VTData[slot]; with `ask` and a pop-up text, the user confirms first.
    RunOutcome RunConnectionMacro(int slot, bool ask);

    // Deletes the launcher's "~macro<n>.zys" and "~ZYini<n>.ini" files.
    void DeleteTempRunFiles();

    // The counter of the temporary names: 0 after start, 1..128 and round again.
    organizer::RunFileCounter& tempRunCounter() { return counter_; }

    // The current connection file for "$WFXFILENAME$".
    QByteArray connectionFile;
    QWidget* messageParent = nullptr;

private:
    const VTDataArray& nodes_;
    const LauncherSettings& settings_;
    organizer::RunFileCounter counter_{0};
};

} // namespace launcher
