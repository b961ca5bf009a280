#pragma once
// Running connection nodes in the terminal emulator: the configuration utility's Run
// commands, Export macro and Run all selected.
//
// A run composes the node's macro, writes it as "~macroC<n>.zys" and a patched copy of
// the emulator's "zentyr.ini" as "~ZYiniC<n>.ini" into the private "Temp_ZYS" work
// folder, and starts "zyview.exe" with both (and a session-log path when the node logs).
// Run all selected starts the selected nodes one after another, paced by a timer, and
// then tiles their windows; every wait is a timer, so the window stays responsive and
// the sequence ends cleanly when a node goes away or the launcher is destroyed.
#include "organizer/core/common/user_questions.h"
#include "organizer/core/run/colors.h"
#include "organizer/core/run/ini_file.h"
#include "organizer/core/run/run_files.h"
#include "organizer/core/run/run_preparation.h"
#include "organizer/core/tree/connection_tree.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace platform {
class WindowService;
}

namespace organizer {

struct OrganizerSettings;

// The settings a run reads.
struct RunSettings {
    QByteArray path2Zentyr; // full path of "zyview.exe"
    bool noColors = false;
    bool useAsZYFont = false;
    bool doNotPrompt = false; // also: no "ConfirmDisconnect" in copies of Run all selected
    bool doNotTile = false;
    bool smartTile = false;
    int multiStartInterval = 0; // seconds, 0..30
    EmulatorFont editorFont;    // the macro editor's font
};

// The run settings of the organizer's settings; the editor font is the stored one
// (the main window passes its editor's current font instead).
RunSettings runSettingsFrom(const OrganizerSettings& settings);

// What a run asks the composition for.
struct ComposeRequest {
    NodeId node = kNoNode;
    bool wholeText = true;  // false: Run to cursor
    bool branch = false;    // the ancestors' macros go in front
    QByteArray logsFolder;  // the per-user Logs folder, with its trailing separator
    QByteArray path2Zentyr; // the emulator the run starts (its folder, its path form)
};

// Macro composition as a run needs it: the node's macro with its ancestors' and every
// variable replaced, and the node's branch path for messages.
class MacroComposer {
public:
    virtual ~MacroComposer() = default;
    virtual ComposedMacro composeForRun(const ComposeRequest& request) = 0;
    virtual QByteArray branchPath(NodeId node) = 0;
};

// What a run asks of the window that holds the node pages; it is also told of every
// failure of a run.
class RunHost : public UserQuestions {
public:
    // The node pages hold edits not yet applied to the node.
    virtual bool nodeEditsPending() { return false; }
    // The node pages' Log session box.
    virtual bool logSessionBoxChecked() { return false; }
};

// The save dialog of Export macro.
constexpr char kExportDialogTitle[] = "Export macro to file";
constexpr char kExportDialogFilter[] = "Zentyr Macro files (*.ZYS)|*.ZYS|All files (*.*)|*.*";
constexpr char kExportDefaultExtension[] = "zys";

// The most nodes Run all selected starts at once.
constexpr int kRunAllLimit = 128;

// The waits of a run, in milliseconds; tests shorten them.
struct RunTiming {
    int fileChecks = 25;
    int fileCheckPause = 200;
    int smartTileLimit = 60000;
    int titlePoll = 2000;
    int tileDelay = 2000;
};

class EmulatorLauncher : public QObject {
    Q_OBJECT
public:
    // `composer` and `host` are not owned and must outlive the launcher.
    EmulatorLauncher(const ConnectionTree& tree, MacroComposer& composer, RunHost& host,
                     QObject* parent = nullptr);
    ~EmulatorLauncher() override;

    void setSettings(const RunSettings& settings) { settings_ = settings; }
    const RunSettings& settings() const { return settings_; }
    // The desktop's windows for Run all selected; the launcher owns it.
    void setWindowService(std::unique_ptr<platform::WindowService> service);
    void setTiming(const RunTiming& timing) { timing_ = timing; }

    RunFileCounter& runFileCounter() { return counter_; }

    // Runs `node`, or with an `exportFile` writes its composed macro there and starts
    // nothing. False when the run stopped; every failure has been reported to the user.
    // True once the files are written and the start is under way (emulatorStarted or
    // a reported failure follows when the files are seen).
    bool RunConnectionMacro(bool wholeText, bool branch, NodeId node,
                            const QByteArray& exportFile = QByteArray());
    // Export macro: the whole composed branch macro of `node` into `file`.
    bool exportMacro(NodeId node, const QByteArray& file) {
        return RunConnectionMacro(true, true, node, file);
    }

    // Deletes the utility's temporary run files (at start and when the window closes).
    void DeleteTempRunFiles();

    // Run all selected over `nodes` in pre-order. False when it did not start (more
    // than 128 nodes, or one already runs).
    bool runAllSelected(const QList<NodeId>& nodes);
    // Run all selected over the tree's selection.
    bool runAllSelected() { return runAllSelected(tree_.selectedNodes()); }
    bool runAllActive() const { return runAll_ != nullptr; }

signals:
    // The emulator was started for `node` with this parameter text.
    void emulatorStarted(organizer::NodeId node, const QByteArray& parameters);
    // A Run all selected has ended; `tiled` tells whether its windows were tiled.
    void runAllFinished(bool tiled);

private:
    struct PendingStart;
    struct RunAll;

    RunOptions runOptions() const;
    void checkFiles(const std::shared_ptr<PendingStart>& start);
    void startEmulator(const PendingStart& start);
    void runNextNode();
    void finishStarts();
    void pollTitles();
    void endRunAll(bool tiled);

    const ConnectionTree& tree_;
    MacroComposer& composer_;
    RunHost& host_;
    RunSettings settings_;
    RunTiming timing_;
    RunFileCounter counter_{1};
    std::unique_ptr<platform::WindowService> windows_;
    std::unique_ptr<RunAll> runAll_;
    // Run all selected's waits: the pause after each start, the 60 s limit of smart
    // tiling and the title poll (or the plain pause before tiling).
    QTimer pace_;
    QTimer tileLimit_;
    QTimer tileWait_;
};

// True when a window title of `windows` contains `text` (letter case counts).
bool WindowTitleContains(platform::WindowService& windows, const QByteArray& text);

} // namespace organizer
