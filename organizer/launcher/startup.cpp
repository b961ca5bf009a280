/*
 * Turns the command line and the state of the user's other programs into a StartupPlan, touching
 * nothing itself: its only outside calls are the two callbacks in StartupInput. decideStartup
 * takes one of three routes: first instance, later instance that hands its file over and ends, or
 * later instance that replaces the running one. The helpers treat an unset callback as the answer
 * "no".
 */
#include "organizer/launcher/startup.h"

namespace launcher {

using organizer::Message;

namespace {

enum class FileCommand { None, Open, Edit };

// "-open" or "-edit" (exact case) with an existing file as the second argument, when
// the count of arguments fits.
FileCommand fileCommand(const StartupInput& in, bool exactlyTwo) {
    const qsizetype n = in.args.size();
    // Checked before args[0] and args[1] are read, so both indices are in range below. With
    // "-open", a file and one extra argument, the strict count gives None, while the loose count
    // ignores the extra one.
    if (exactlyTwo ? n != 2 : n < 2)
        return FileCommand::None;
    if (!in.fileExists || !in.fileExists(in.args[1]))
        return FileCommand::None;
    if (in.args[0] == QLatin1String("-open"))
        return FileCommand::Open;
    if (in.args[0] == QLatin1String("-edit"))
        return FileCommand::Edit;
    return FileCommand::None;
}

bool namesFile(const StartupInput& in) {
    return in.args.size() >= 2 && in.fileExists && in.fileExists(in.args[1]);
}

bool utilityRuns(const StartupInput& in) {
    return in.utilityRunning && in.utilityRunning();
}

} // namespace

StartupPlan decideStartup(const StartupInput& in) {
    StartupPlan plan;
    if (in.firstInstance) {
        plan.runApplication = true;
        // "-startup" counts only as the sole argument of a first instance; the later-instance
        // routes never set startupMode.
        if (in.args.size() == 1 && in.args[0] == QLatin1String("-startup")) {
            plan.startupMode = true;
            return plan;
        }
        switch (fileCommand(in, true)) {
        case FileCommand::Open:
            plan.lastWFXFile = in.args[1];
            plan.showLoadedBalloon = true;
            break;
        case FileCommand::Edit:
            plan.lastWFXFile = in.args[1];
            plan.editAfterStart = true;
            break;
        case FileCommand::None:
            break;
        }
        return plan;
    }

    if (!in.kill2ndInstance) {
        // Looks at the second argument only, whatever the first one is. "-open" with a missing
        // file therefore broadcasts WayfoldAlreadyRuns, while an unknown switch with an existing
        // file passes here and stops at the next check.
        if (!namesFile(in)) {
            plan.broadcasts.append({Message::Wayfold, organizer::WayfoldAlreadyRuns});
            return plan;
        }
        const FileCommand command = fileCommand(in, false);
        if (command == FileCommand::None)
            return plan; // another first argument: ends silently
        // With the utility running, "-open" and "-edit" have the same result: the file goes to it
        // and lastWFXFile stays unset.
        if (utilityRuns(in)) {
            plan.wfxFile2Edit = in.args[1];
            plan.broadcasts.append({Message::Config, organizer::ConfigOpenFile2Edit});
        } else {
            plan.lastWFXFile = in.args[1];
            plan.broadcasts.append({Message::Wayfold, command == FileCommand::Open
                                                          ? organizer::WayfoldReloadFile
                                                          : organizer::WayfoldReloadAndConfigure});
        }
        return plan;
    }

    // Replace the running launcher.
    plan.runApplication = true;
    // Appended first because broadcasts go out in list order: the running launcher gets Kill
    // before the utility hears of the file.
    plan.broadcasts.append({Message::Kill, 0});
    const FileCommand command = fileCommand(in, false);
    if (command == FileCommand::None)
        return plan;
    // This process still runs as the launcher, but the utility takes the file, so neither the
    // balloon nor the edit flag is set.
    if (utilityRuns(in)) {
        plan.wfxFile2Edit = in.args[1];
        plan.broadcasts.append({Message::Config, organizer::ConfigOpenFile2Edit});
    } else {
        plan.lastWFXFile = in.args[1];
        if (command == FileCommand::Open)
            plan.showLoadedBalloon = true;
        else
            plan.editAfterStart = true;
    }
    return plan;
}

} // namespace launcher
