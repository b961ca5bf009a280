/*
 * Starts the emulator for one node or paces a list of them, with timers for the waits.
 * RunConnectionMacro has prepareRun write the files, checkFiles looks for them until they are
 * there, and startEmulator starts the program. Run all selected goes through runNextNode once per
 * pause, then finishStarts chooses the way to the tiling, and endRunAll closes the sequence.
 * runAll_ exists just while such a sequence is active and doubles as its flag; its mode turns
 * false once the nodes are started.
 */
#include "organizer/core/run/launch.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/emulator.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/window_service.h"

#include <QFileInfo>

namespace organizer {

RunSettings runSettingsFrom(const OrganizerSettings& settings) {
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

// Shared by the retries of one start; several starts may wait at the same time.
struct EmulatorLauncher::PendingStart {
    NodeId node = kNoNode;
    PreparedRun run;
    int checksLeft = 0;
};

struct EmulatorLauncher::RunAll {
    QList<NodeId> nodes;
    int next = 0;
    bool mode = true; // RunAllMode: set while the nodes are being started
    QList<QByteArray> macroNames;
    IniText iniText; // the emulator's ini, read once per Run all selected
    // First macro whose window may still be open; it only moves forward.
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
    connect(&tileWait_, &QTimer::timeout, this, [this] {
        if (settings_.smartTile) {
            pollTitles();
        } else {
            windows_->tileHorizontally();
            endRunAll(true);
        }
    });
}

// Defined here, where RunAll and WindowService are complete types, as unique_ptr needs to delete
// them.
EmulatorLauncher::~EmulatorLauncher() = default;

void EmulatorLauncher::setWindowService(std::unique_ptr<platform::WindowService> service) {
    // A null argument becomes a null service object, so calls through windows_ need no test.
    windows_ = service ? std::move(service) : platform::createNullWindowService();
}

RunOptions EmulatorLauncher::runOptions() const {
    RunOptions options;
    options.prefixes = utilityRunFiles();
    options.path2Zentyr = settings_.path2Zentyr;
    options.messages = &host_;
    options.noColors = settings_.noColors;
    options.colorRule = RunColorRule::WithFallbacks;
    if (settings_.useAsZYFont)
        options.font = settings_.editorFont;
    return options;
}

bool EmulatorLauncher::RunConnectionMacro(bool wholeText, bool branch, NodeId node,
                                          const QByteArray& exportFile) {
    const RunOptions options = runOptions();
    if (!CheckEmulatorPath(settings_.path2Zentyr, host_))
        return false;

    // A single run started while the tiling is awaited finds mode false and does not count as part
    // of the sequence.
    const bool runAllMode = runAll_ && runAll_->mode;
    const rVTNodeData& data = tree_.data(node);
    RunRequest request;
    request.node = &data;
    request.exportFile = exportFile;
    request.nodeEditsPending = host_.nodeEditsPending();
    // With edits pending, the stored flag may be out of date, so the box decides.
    request.logSession =
        request.nodeEditsPending ? host_.logSessionBoxChecked() : data.hasFlag(nfLogSession);
    request.confirmDisconnectOff = settings_.doNotPrompt && runAllMode;
    // Empty for the first node; the text kept after prepareRun serves the later ones.
    if (runAllMode)
        request.emulatorIni = runAll_->iniText;
    // Captures locals by reference, so it must not be called after this method returns.
    request.compose = [&](const QByteArray& logs) {
        ComposeRequest compose;
        compose.node = node;
        compose.wholeText = wholeText;
        compose.branch = branch;
        compose.logsFolder = logs;
        compose.path2Zentyr = settings_.path2Zentyr;
        return composer_.composeForRun(compose);
    };
    const PreparedRun prepared = prepareRun(options, counter_, request);
    if (runAllMode && prepared.counted)
        runAll_->macroNames.append(prepared.macroName);
    // The emulator's ini is read once per Run all selected; a single run forgets it.
    if (runAll_ && !prepared.emulatorIni.isEmpty())
        runAll_->iniText = runAllMode ? prepared.emulatorIni : IniText();
    if (!prepared.ready)
        return false;
    if (!exportFile.isEmpty())
        return true;

    auto start = std::make_shared<PendingStart>();
    start->node = node;
    start->run = prepared;
    start->checksLeft = qMax(1, timing_.fileChecks);
    checkFiles(start);
    return true;
}

void EmulatorLauncher::checkFiles(const std::shared_ptr<PendingStart>& start) {
    const bool iniThere = QFileInfo::exists(nativePath(start->run.iniPath));
    const bool macroThere = QFileInfo::exists(nativePath(start->run.macroPath));
    if (iniThere && macroThere) {
        startEmulator(*start);
        return;
    }
    // The first check comes at once, so 25 checks have 24 pauses of 200 ms between them: the error
    // comes after about 4.8 s.
    if (--start->checksLeft > 0) {
        // With this as context, a pending retry is dropped when the launcher is destroyed.
        QTimer::singleShot(timing_.fileCheckPause, this, [this, start] { checkFiles(start); });
        return;
    }
    // If both are missing, the ini is named.
    const QByteArray missing = iniThere ? start->run.macroPath : start->run.iniPath;
    host_.tell(platform::BoxKind::Error, "ERROR: Wayfold failed to create the file \"" + missing +
                                             "\".\r\rCannot run macro \"" +
                                             composer_.branchPath(start->node) + '"');
}

void EmulatorLauncher::startEmulator(const PendingStart& start) {
    // The options are built again, from the settings of this moment; a failed start emits no
    // signal.
    if (startPreparedRun(runOptions(), start.run))
        emit emulatorStarted(start.node, start.run.parameters);
}

void EmulatorLauncher::DeleteTempRunFiles() {
    DataFolderOptions folders;
    folders.messages = &host_;
    const QByteArray temp = DataFolder(kTempFolderName, folders);
    if (!temp.isEmpty())
        DeleteRunFiles(temp, utilityRunFiles());
}

bool EmulatorLauncher::runAllSelected(const QList<NodeId>& nodes) {
    if (runAll_)
        return false;
    if (nodes.size() > kRunAllLimit) {
        host_.tell(platform::BoxKind::Information, "You can not run more than " +
                                                       QByteArray::number(kRunAllLimit) +
                                                       " macros at the same time.");
        return false;
    }
    runAll_ = std::make_unique<RunAll>();
    runAll_->nodes = nodes;
    if (!settings_.doNotTile)
        windows_->minimizeAll();
    // Seconds to milliseconds, plus 1 so that the interval is not 0: 5 gives 5001, 45 gives 30001,
    // -1 gives 1.
    pace_.setInterval(qBound(0, settings_.multiStartInterval, 30) * 1000 + 1);
    // The first node starts without a pause. An empty list without tiling even ends, with its
    // signal, before this method returns.
    runNextNode();
    return true;
}

void EmulatorLauncher::runNextNode() {
    if (!runAll_)
        return;
    // Reached one pause after the last start, so the last node gets its pause too.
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
    // The result is ignored: a node that fails does not stop the others.
    RunConnectionMacro(true, true, node);
    if (runAll_)
        pace_.start();
}

void EmulatorLauncher::finishStarts() {
    runAll_->mode = false;
    runAll_->iniText.clear();
    if (settings_.doNotTile) {
        endRunAll(false);
        return;
    }
    if (settings_.smartTile) {
        // The limit starts first, because the poll may end the sequence at once and stops this
        // timer then; the other order would leave it running.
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
    // A name is passed for good once no title contains it, so each poll resumes at the first one
    // still found.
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
    // Reset before the signal, so a receiver can start the next sequence. A repeated call finds
    // nothing and emits nothing.
    runAll_.reset();
    emit runAllFinished(tiled);
}

} // namespace organizer
