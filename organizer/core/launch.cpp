/*
 * Starts the terminal emulator on a node's macro, using a macro file and a patched copy of the
 * emulator's ini written to the temp folder. RunConnectionMacro prepares both files, checkFiles
 * waits until they exist, and startEmulator launches the program. RunAllSelected does this for a
 * list of nodes: runNextNode starts one per tick of the pace timer, finishStarts then waits for
 * the moment to tile the windows, and endRunAll closes the run. The state of such a run lives in
 * runAll_, which is null when none is active.
 */
#include "organizer/core/launch.h"

#include "organizer/core/emulator.h"
#include "organizer/core/service_routines.h"
#include "organizer/core/settings_store.h"
#include "organizer/core/user_messages.h"
#include "platform/window_service.h"

#include <QFileInfo>

#include <cmath>

namespace organizer {

// The height is written as a negative number of pixels: 10 points at 96 pixels per inch are 13.33,
// rounded to 13, so the value reads name,0,-13,charset.
QByteArray VTFontValue(const EmulatorFont& font, int pixelsPerInch) {
    // MulDiv rounds half away from zero.
    const int height = static_cast<int>(std::lround(double(font.pointSize) * pixelsPerInch / 72.0));
    return font.name + ",0," + QByteArray::number(-height) + ',' +
           QByteArray::number(font.charset & 0xFF);
}

RunSettings RunSettingsFrom(const OrganizerSettings& settings) {
    RunSettings run;
    run.path2Zentyr = settings.Path2Zentyr;
    run.noColors = settings.NoColors;
    run.useAsZYFont = settings.UseAsZYFont;
    run.doNotPrompt = settings.DoNotPrompt;
    run.doNotTile = settings.DoNotTile;
    run.smartTile = settings.SmartTile;
    run.multiStartInterval = settings.MultiStartInterval;
    run.editorFont = {settings.Font1Name, settings.Font1Size, settings.Font1CharSet};
    return run;
}

bool WindowTitleContains(platform::WindowService& windows, const QByteArray& text) {
    const QString wanted = nativePath(text);
    const QStringList titles = windows.windowTitles();
    for (const QString& title : titles)
        if (title.contains(wanted, Qt::CaseSensitive))
            return true;
    return false;
}

// What one start needs from the writing of its files to the launch. It is shared with the retry
// timer's callback, which keeps it alive after RunConnectionMacro has returned.
struct EmulatorLauncher::PendingStart {
    NodeId node = NoNode;
    QByteArray iniPath;
    QByteArray macroPath;
    QByteArray parameters;
    int checksLeft = 0;
};

// Exists from RunAllSelected to endRunAll. With mode set the nodes are being started; once it is
// cleared only the tiling is left.
struct EmulatorLauncher::RunAll {
    QList<NodeId> nodes;
    int next = 0;
    bool mode = true; // RunAllMode: set while the nodes are being started
    QList<QByteArray> macroNames;
    IniText iniText; // the emulator's ini, read once per Run all selected
    // Macros before this index have already been found missing from the window titles.
    int titleIndex = 0;
};

EmulatorLauncher::EmulatorLauncher(const ConnectionTree& tree, MacroComposer& composer,
                                   RunHost& host, QObject* parent)
    : QObject(parent), tree_(tree), composer_(composer), host_(host),
      windows_(platform::createWindowService()) {
    // Precise timers: a coarse one may fire early, and the pause is a promise to the user.
    for (QTimer* timer : {&pace_, &tileLimit_, &tileWait_}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&pace_, &QTimer::timeout, this, &EmulatorLauncher::runNextNode);
    connect(&tileLimit_, &QTimer::timeout, this, [this] { endRunAll(false); });
    // One timer serves both ways of tiling: the next look at the titles with smart tiling, else
    // the single fixed delay before tiling.
    connect(&tileWait_, &QTimer::timeout, this, [this] {
        if (settings_.smartTile) {
            pollTitles();
        } else {
            windows_->tileHorizontally();
            endRunAll(true);
        }
    });
}

EmulatorLauncher::~EmulatorLauncher() = default;

// Passing null installs the null window service, since windows_ is used below without a null test.
void EmulatorLauncher::setWindowService(std::unique_ptr<platform::WindowService> service) {
    windows_ = service ? std::move(service) : platform::createNullWindowService();
}

void EmulatorLauncher::reportFileError(const QString& error) {
    showMessage(host_.messageParent(), platform::BoxKind::Error, organizerPath(error));
}

// True means that the files are written and the start is under way, not that the emulator runs:
// later failures are only shown in a box. With an export file just the macro is written, though
// the emulator path and both folders must still pass their checks.
bool EmulatorLauncher::RunConnectionMacro(bool wholeText, bool branch, NodeId node,
                                          const QByteArray& exportFile) {
    QWidget* parent = host_.messageParent();
    if (!CheckEmulatorPath(settings_.path2Zentyr, parent))
        return false;
    DataFolderOptions folders;
    folders.parent = parent;
    const QByteArray logs = DataFolder(LogsFolderName, folders);
    if (logs.isEmpty())
        return false;
    const QByteArray temp = DataFolder(TempFolderName, folders);
    if (temp.isEmpty())
        return false;

    const bool exporting = !exportFile.isEmpty();
    const bool runAllMode = runAll_ && runAll_->mode;
    auto start = std::make_shared<PendingStart>();
    start->node = node;
    if (exporting) {
        start->macroPath = exportFile;
    } else {
        // One number names both files, so a start's macro and ini belong together.
        const int n = counter_.take();
        const QByteArray macroName = RunMacroFileName(UtilityRunFiles(), n);
        start->macroPath = temp + macroName;
        // Remembered for pollTitles, which looks for these names in the window titles.
        if (runAllMode)
            runAll_->macroNames.append(macroName);
        start->iniPath = temp + RunIniFileName(UtilityRunFiles(), n);
    }

    ComposeRequest request;
    request.node = node;
    request.wholeText = wholeText;
    request.branch = branch;
    request.logsFolder = logs;
    request.path2Zentyr = settings_.path2Zentyr;
    const ComposedMacro macro = composer_.composeForRun(request);
    bool logging = macro.logIt;
    // While the node has pending edits, the host's check box stands in for the stored flag. Either
    // way, a macro that asks for logging is logged.
    if (host_.nodeEditsPending())
        logging = logging || host_.logSessionBoxChecked();
    else
        logging = logging || tree_.data(node).hasFlag(nfLogSession);

    QString error;
    if (!WriteTextFile(nativePath(start->macroPath), macro.text, !exporting, &error)) {
        reportFileError(error);
        return false;
    }
    if (exporting)
        return true;

    IniText ini;
    // In a run of several the first start reads the ini and the later ones reuse it. The text is
    // stored before patchIni, so one node's colours do not reach the next.
    if (runAllMode && !runAll_->iniText.isEmpty()) {
        ini = runAll_->iniText;
    } else {
        if (!ReadIniFile(nativePath(EmulatorIniPath(settings_.path2Zentyr)), ini, &error)) {
            reportFileError(error);
            return false;
        }
        if (runAll_)
            runAll_->iniText = runAllMode ? ini : IniText();
    }
    patchIni(ini, node);
    if (!WriteTextFile(nativePath(start->iniPath), ini.toBytes(), true, &error)) {
        reportFileError(error);
        return false;
    }

    const QByteArray& program = settings_.path2Zentyr;
    QByteArray logPath;
    if (logging) {
        logPath = macro.logFilePath;
        // The macro's own log path wins; otherwise the name is followed by the local time as 14
        // digits. Without logging the path stays empty.
        if (logPath.isEmpty())
            logPath = logs + macro.logName +
                      organizerPath(
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))) +
                      ".log";
        logPath = PathForEmulator(program, logPath);
    }
    start->parameters = EmulatorParameters(PathForEmulator(program, start->iniPath),
                                           PathForEmulator(program, start->macroPath), logPath);
    // At least one, because checkFiles always looks once before it counts down.
    start->checksLeft = qMax(1, timing_.fileChecks);
    checkFiles(start);
    return true;
}

// Changes only the text in memory, which the caller writes to the run's own file; the emulator's
// ini on disk is left as it was.
void EmulatorLauncher::patchIni(IniText& ini, NodeId node) {
    if (!settings_.noColors) {
        // A table of the run's own: the colour page's working table keeps the user's
        // unapplied edits.
        ColorTable table{};
        ParseColorSet(DefaultColorSet(), table);
        const rVTNodeData& data = tree_.data(node);
        if (ParseColorSet(data.Colors, table))
            ApplyColorsToIni(table, ini);
        if (!host_.nodeEditsPending())
            ParseColorSet(NodeColorSet(&data, EmulatorIniPath(settings_.path2Zentyr)), table);
        ApplyColorsToIni(table, ini);
    }
    SetIniValue(ini, "BGEnable", "off");
    if (settings_.useAsZYFont)
        SetIniValue(ini, "VTFont", VTFontValue(settings_.editorFont, ScreenPixelsPerInch()));
    // Applies only while several nodes are being started; a single start keeps the value from the
    // ini.
    if (settings_.doNotPrompt && runAll_ && runAll_->mode)
        SetIniValue(ini, "ConfirmDisconnect", "off");
}

void EmulatorLauncher::checkFiles(std::shared_ptr<PendingStart> start) {
    const bool iniThere = QFileInfo::exists(nativePath(start->iniPath));
    const bool macroThere = QFileInfo::exists(nativePath(start->macroPath));
    if (iniThere && macroThere) {
        startEmulator(*start);
        return;
    }
    // With three checks the count goes 3, 2, 1, 0: three looks with two pauses, then the message.
    // The timer is bound to this object, so a launcher destroyed meanwhile gets no callback.
    if (--start->checksLeft > 0) {
        QTimer::singleShot(timing_.fileCheckPause, this, [this, start] { checkFiles(start); });
        return;
    }
    // When both files are missing, the ini is the one named.
    const QByteArray missing = iniThere ? start->macroPath : start->iniPath;
    showMessage(host_.messageParent(), platform::BoxKind::Error,
                "ERROR: Wayfold failed to create the file \"" + missing +
                    "\".\r\rCannot run macro \"" + composer_.branchPath(start->node) + '"');
}

void EmulatorLauncher::startEmulator(const PendingStart& start) {
    QString error;
    // A failure emits no signal and does not stop a run of several, as runNextNode ignores the
    // outcome.
    if (!StartWithParameters(settings_.path2Zentyr, start.parameters, &error)) {
        showMessage(host_.messageParent(), platform::BoxKind::Error,
                    "Wayfold failed to start \"" + settings_.path2Zentyr + "\".\r\r" +
                        organizerPath(error));
        return;
    }
    emit emulatorStarted(start.node, start.parameters);
}

void EmulatorLauncher::DeleteTempRunFiles() {
    DataFolderOptions folders;
    folders.parent = host_.messageParent();
    const QByteArray temp = DataFolder(TempFolderName, folders);
    if (!temp.isEmpty())
        DeleteRunFiles(temp, UtilityRunFiles());
}

// False when a run is active or the list is too long. True says only that the run began; an empty
// list goes straight to finishStarts.
bool EmulatorLauncher::RunAllSelected(const QList<NodeId>& nodes) {
    if (runAll_)
        return false;
    if (nodes.size() > RunAllLimit) {
        showMessage(host_.messageParent(), platform::BoxKind::Information,
                    "You can not run more than " + QByteArray::number(RunAllLimit) +
                        " macros at the same time.");
        return false;
    }
    runAll_ = std::make_unique<RunAll>();
    runAll_->nodes = nodes;
    if (!settings_.doNotTile)
        windows_->minimizeAll();
    // The setting is held to 0 to 30 seconds and one millisecond is added: 5 gives 5001, 45 gives
    // 30001.
    pace_.setInterval(qBound(0, settings_.multiStartInterval, 30) * 1000 + 1);
    runNextNode();
    return true;
}

void EmulatorLauncher::runNextNode() {
    if (!runAll_)
        return;
    // The timer is also started after the last node, so the tiling phase begins one full pause
    // after the last start.
    if (runAll_->next >= runAll_->nodes.size()) {
        finishStarts();
        return;
    }
    const NodeId node = runAll_->nodes.at(runAll_->next++);
    if (!tree_.contains(node)) {
        // The tree changed under the run: end it rather than start what is left.
        endRunAll(false);
        return;
    }
    RunConnectionMacro(true, true, node);
    // A slot on emulatorStarted may have called cancelRunAll; starting the timer then would leave
    // it ticking without a run.
    if (runAll_)
        pace_.start();
}

void EmulatorLauncher::finishStarts() {
    // From here on, a single start is no longer taken for part of the run, so its macro name does
    // not delay the tiling.
    runAll_->mode = false;
    runAll_->iniText.clear();
    if (settings_.doNotTile) {
        endRunAll(false);
        return;
    }
    if (settings_.smartTile) {
        // Started before the first look, which may end the run at once: endRunAll then stops this
        // timer. In the other order it would outlive the run and could cut short a later one.
        tileLimit_.start(timing_.smartTileLimit);
        pollTitles();
    } else {
        tileWait_.start(timing_.tileDelay);
    }
}

void EmulatorLauncher::pollTitles() {
    // The emulator's macro window shows the running macro's file name in its title:
    // wait until no such window is left for any started macro.
    const QList<QByteArray>& names = runAll_->macroNames;
    // The index only moves forward. With three macros and the second still shown, it stops at 1,
    // and the next poll begins there.
    while (runAll_->titleIndex < names.size() &&
           !WindowTitleContains(*windows_, names.at(runAll_->titleIndex)))
        ++runAll_->titleIndex;
    if (runAll_->titleIndex < names.size()) {
        tileWait_.start(timing_.titlePoll);
        return;
    }
    windows_->tileHorizontally();
    endRunAll(true);
}

void EmulatorLauncher::endRunAll(bool tiled) {
    pace_.stop();
    tileLimit_.stop();
    tileWait_.stop();
    if (!runAll_)
        return;
    // Cleared before the signal, so a slot may begin a new run at once. A second call finds
    // nothing to end and emits nothing.
    runAll_.reset();
    emit runAllFinished(tiled);
}

void EmulatorLauncher::cancelRunAll() {
    endRunAll(false);
}

QList<QByteArray> EmulatorLauncher::runAllMacroNames() const {
    return runAll_ ? runAll_->macroNames : QList<QByteArray>();
}

} // namespace organizer
