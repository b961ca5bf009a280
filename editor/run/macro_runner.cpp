/*
 * Writes the editor's text to a run file and starts the macro interpreter on it. Both run commands
 * end in RunMacro, which passes through its checks, the file and the start in that order and stops
 * at the first failure with a message. Settings are asked for through std::function members at
 * each run, so they can be assigned after construction. The process number names the run files and
 * later lets DeleteRunFiles find the ones of this process.
 */
#include "editor/run/macro_runner.h"

#include "editor/commands/editor_commands.h"
#include "organizer/core/common/service_routines.h"
#include "organizer/core/run/ini_file.h"
#include "organizer/core/run/run_files.h"
#include "platform/safe_file.h"
#include "platform/widgets/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

namespace {

constexpr char kEditorFolderFamily[] = "ZYSEdit";
constexpr int kWarningDelayMs = 2000;

} // namespace

MacroRunner::MacroRunner(QWidget* window, QsciScintilla* memo, EditorCommands& commands)
    : QObject(window), window_(window), memo_(memo),
      processNumber_(QString::number(QCoreApplication::applicationPid())) {
    // RunMacro calls startProgram without testing it, so a default is set here. A replacement must
    // be callable too, since calling an empty std::function throws.
    startProgram = [](const QString& program, const QStringList& arguments) {
        return platform::startProgram(program, arguments);
    };
    commands.setHandler("dxExec", [this] { dxExecClick(); });
    commands.setHandler("dxExecSel", [this] { dxExecSelClick(); });

    warningTimer_.setObjectName(QStringLiteral("WarningTimer"));
    // This only prepares the timer: nothing here starts it, and whoever does gets one check per
    // start, 2000 ms later.
    warningTimer_.setSingleShot(true);
    warningTimer_.setInterval(kWarningDelayMs);
    connect(&warningTimer_, &QTimer::timeout, this, &MacroRunner::WarningTimerTimer);
}

// A folder supplied by runFolder wins. An empty result stands for failure, and RunMacro tests for
// it.
QString MacroRunner::folder() const {
    if (runFolder)
        return runFolder();
    organizer::DataFolderOptions options;
    options.familyFolder = kEditorFolderFamily;
    return organizer::nativePath(organizer::DataFolder(organizer::kTempFolderName, options));
}

bool MacroRunner::RunMacro(bool whole) {
    const QString caption = window_->windowTitle();
    QString text;
    if (whole) {
        text = memo_->text();
    } else {
        int line = 0;
        int index = 0;
        memo_->getCursorPosition(&line, &index);
        // QScintilla counts lines from 0, so a caret on the third line passes 2. The column is not
        // used: the cut is made by line.
        text = CollectLinesToCaret(memo_->text(), line);
    }
    // A parameter set with a gap cannot run whatever the user answers: it is refused
    // first, so that the user is not asked about the run file's characters in vain.
    const ParameterText parameters =
        buildParameterText(parameterValues ? parameterValues() : QStringList());
    // The run file is US-ASCII: say so before other characters reach the interpreter
    // changed.
    if (parameters.valid && !runFileKeeps(text) &&
        platform::messageBox(window_,
                             QStringLiteral("The macro holds characters that the run file "
                                            "(US-ASCII) cannot carry; the interpreter gets "
                                            "\"?\" in their place.\r\rRun it anyway?"),
                             caption, platform::BoxKind::Warning,
                             platform::BoxButtons::OkCancel) != platform::BoxResult::Ok)
        return false;

    const QString runFolder = folder();
    // QDir takes an empty path as the current directory, so going on would put the run file
    // wherever the program happens to stand.
    if (runFolder.isEmpty()) {
        platform::messageBox(window_, tempFolderFailedText(), caption, platform::BoxKind::Error);
        return false;
    }
    const QString runFile = QDir(runFolder).filePath(runFileName(processNumber_, counter_.take()));
    if (const platform::Outcome<> written =
            platform::writeFileSafely(runFile, runFileContent(text));
        !written) {
        platform::messageBox(window_, organizer::cannotCreateFileText(runFile, written.error()),
                             caption, platform::BoxKind::Error);
        return false;
    }

    if (!parameters.valid) {
        platform::messageBox(window_, invalidParametersText(), caption, platform::BoxKind::Error);
        return false;
    }
    const QString interpreter = interpreterPath ? interpreterPath() : QString();
    const platform::StartResult started = startProgram(
        interpreter,
        interpreterArguments(platform::pathForProgram(interpreter, runFile), parameters.text));
    // The run file stays on disk after a failed start as well as a good one; only DeleteRunFiles
    // removes it.
    if (!started.ok()) {
        platform::messageBox(window_,
                             QStringLiteral("Cannot start the macro interpreter \"%1\". %2")
                                 .arg(interpreter, started.error()),
                             caption, platform::BoxKind::Error);
        return false;
    }
    // True says that the interpreter was started, not that the macro succeeded.
    return true;
}

void MacroRunner::DeleteRunFiles() {
    // The folder is asked for again, so runFolder must still name the place where the files were
    // written.
    deleteRunFilesOf(folder(), processNumber_);
}

void MacroRunner::WarningTimerTimer() {
    warningTimer_.stop();
    // The stored path may have been loaded since the timer started.
    const QString interpreter = interpreterPath ? interpreterPath() : QString();
    // isFile() is false for an empty path, a missing file and a directory, so each of them brings
    // the warning.
    if (!QFileInfo(interpreter).isFile()) {
        platform::messageBox(window_, interpreterMissingText(), window_->windowTitle(),
                             platform::BoxKind::Warning);
        // The box comes by itself shortly after the start, before the user has worked
        // in the window: once it is answered, typing goes into the document.
        memo_->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zysedit
