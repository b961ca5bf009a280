#pragma once
// Run and Run to Cursor: the edited macro, whole or up to the caret's line, goes into a
// run file in the editor's private "Temp_ZYS" folder and the macro interpreter is started
// with that file and the parameters, as an argument list. The window's close deletes the
// run files of this process. The interpreter warning a moment after start tells the user
// when no interpreter was found.
#include "editor/core/macro_run.h"

#include "platform/process_starter.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QsciScintilla;
class QWidget;

namespace zysedit {

class EditorCommands;

class MacroRunner : public QObject {
    Q_OBJECT
public:
    MacroRunner(QWidget* window, QsciScintilla* memo, EditorCommands& commands);

    // Where the run comes from: the interpreter path as typed and the eight values.
    std::function<QString()> interpreterPath;
    std::function<QStringList()> parameterValues;
    // The folder of the run files; by default the editor's "Temp_ZYS", created on demand.
    std::function<QString()> runFolder;
    // Starts the interpreter; tests may replace it.
    std::function<platform::StartResult(const QString&, const QStringList&)> startProgram;

    // Runs the whole text or the text up to the caret's line. False when nothing started.
    bool RunMacro(bool whole);
    void dxExecClick() { RunMacro(true); }
    void dxExecSelClick() { RunMacro(false); }
    // Deletes this process's run files (when the window closes).
    void DeleteRunFiles();

    QString processNumber() const { return processNumber_; }
    RunCounter& runCounter() { return counter_; }
    QTimer& warningTimer() { return warningTimer_; }

private:
    QString folder() const;
    void WarningTimerTimer();

    QWidget* window_;
    QsciScintilla* memo_;
    QString processNumber_;
    RunCounter counter_;
    QTimer warningTimer_;
};

} // namespace zysedit
