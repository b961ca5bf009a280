#pragma once
// The editor's main window "frmMain": the ribbon, the editor "Memo1" with the macro
// highlighter, the back-stage view and the status bar. It wires the units that carry the
// commands, the document, the settings and the editor's events.
#include "editor/commands/command_snapshot.h"
#include "editor/core/command_states.h"
#include "editor/core/editor_settings.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QsciScintilla;
namespace zymacro {
class TSynZYMacroSyn;
} // namespace zymacro
namespace organizer {
class EditorSearchCommands;
} // namespace organizer

namespace platform {
class RegistrySnapshot;
class SemaphoreHandle;
} // namespace platform

namespace zysedit {

class BackstageView;
class Document;
class DocumentCommands;
class EditorCommands;
class EditorOptions;
class EditorPrinting;
class MacroParameters;
class MacroRunner;
class MacroServices;
class MemoChanges;
class MemoEvents;
class ProgramInfo;
class RibbonBar;
class StatusPanels;
class TfrmAbout;
class TfrmSettings;
struct RibbonParts;

inline constexpr char kEditorMutexName[] = "ZYSEditorMutex";
inline constexpr char kBuildDate[] = "09-Feb-2013";

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The rest of the start-up once the window exists: settings, key words, the command
    // line's file or the most recent one.
    void finishStartup(const QStringList& arguments);
    // FinishStartup, then the window is shown: the stored frame, style and placement are in
    // place before the window system first sees the window, so it is mapped once as it
    // stays (a frame changed on a shown window makes a new native window, which a window
    // manager may still be placing when the old one goes). What the start-up has to tell
    // (a store it could not read, a missing key word file) comes in boxes once the window
    // is shown, from the event loop.
    void start(const QStringList& arguments);
    // What the first window does not show, run once it has been painted (or at once when
    // called before): the print system's printers, which loading the print system makes
    // slow, and the highlighter of an empty document. Until then no printer is known.
    void completeStartup();
    bool startupComplete() const { return startupComplete_; }

    QsciScintilla* Memo1() const { return memo1_; }
    zymacro::TSynZYMacroSyn* ZYM() const { return zym_; }
    RibbonBar* Ribbon() const { return ribbon_; }
    StatusPanels* dxSBar() const { return status_; }
    EditorCommands& commands() const { return *commands_; }
    Document& document() const;
    DocumentCommands& documentCommands() const { return *documentCommands_; }
    EditorOptions& options() const { return *options_; }
    MemoEvents& memoEvents() const { return *memoEvents_; }
    organizer::EditorSearchCommands& search() const { return *search_; }
    // The back-stage view, made when first opened.
    BackstageView* backstage();
    const RibbonParts& ribbonParts() const { return *parts_; }
    // The about box and the settings dialog are made when first used.
    TfrmAbout& frmAbout();
    MacroRunner& runner() const { return *runner_; }
    MacroParameters& parameters() const { return *parameters_; }
    MacroServices& macroServices() const { return *services_; }
    EditorPrinting& printing() const { return *printing_; }
    TfrmSettings& frmSettings();

    // Recomputes every command state and the caret panel.
    void UpdateCommands();
    // The snapshot the command states are computed from.
    CommandSnapshot snapshot() const;
    // Asks the print system again for its printers.
    void refreshPrinters();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void attachHighlighter();
    void documentStateChanged();
    void ShowCaretPosition(bool show);
    void FormClose();
    // Writes the settings, the recent files and the window's place; the failures.
    QStringList storeSettings();
    void wireMacroRun();
    void wireMacroServices();
    void showStartupNotices();

    QsciScintilla* memo1_;
    MemoChanges* memoChanges_;
    zymacro::TSynZYMacroSyn* zym_;
    EditorCommands* commands_;
    StatusPanels* status_;
    RibbonBar* ribbon_;
    std::unique_ptr<RibbonParts> parts_;
    DocumentCommands* documentCommands_;
    EditorOptions* options_;
    EditorPrinting* printing_ = nullptr;
    MemoEvents* memoEvents_;
    organizer::EditorSearchCommands* search_;
    ProgramInfo* info_ = nullptr;
    TfrmSettings* frmSettings_ = nullptr;
    MacroRunner* runner_ = nullptr;
    MacroParameters* parameters_ = nullptr;
    MacroServices* services_ = nullptr;
    std::unique_ptr<platform::SemaphoreHandle> mutex_;
    // The settings at the start when the store could not be read (else null).
    std::unique_ptr<platform::RegistrySnapshot> startValues_;
    // The boxes of the start-up, shown once the window is.
    std::vector<std::function<void()>> startupNotices_;
    PrinterState printers_;
    bool closing_ = false;
    bool completionQueued_ = false;
    bool startupComplete_ = false;
};

} // namespace zysedit
