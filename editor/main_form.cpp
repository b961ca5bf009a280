#include "editor/main_form.h"

#include "editor/commands/command_snapshot.h"
#include "editor/commands/edit_handlers.h"
#include "editor/commands/editor_commands.h"
#include "editor/commands/memo_events.h"
#include "editor/commands/memo_setup.h"
#include "editor/commands/status_panels.h"
#include "editor/commands/wheel_commands.h"
#include "editor/core/document.h"
#include "editor/dialogs/program_info.h"
#include "editor/document/document_commands.h"
#include "editor/document/measure_cache.h"
#include "editor/document/memo_accessible.h"
#include "editor/document/memo_changes.h"
#include "editor/options/editor_options.h"
#include "editor/options/settings_dialog.h"
#include "editor/print/editor_printing.h"
#include "editor/print/paged_preview.h"
#include "editor/ribbon/frameless_placement.h"
#include "editor/ribbon/ribbon_bar.h"
#include "editor/ribbon/ribbon_builder.h"
#include "editor/run/macro_parameters.h"
#include "editor/run/macro_runner.h"
#include "editor/services/macro_services.h"
#include "organizer/shared-ui/editor_search.h"
#include "organizer/shared-ui/window_placement.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/named_semaphore.h"
#include "platform/registry.h"
#include "platform/widgets/hint_pause.h"
#include "platform/widgets/message_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

using organizer::EditorSearchCommands;
using zymacro::TSynZYMacroSyn;

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("ZYSEditor"));
    setMinimumSize(529, 246);
    resize(900, 600);

    // Any number of editors may run; the mutex only tells others that one does.
    mutex_ = platform::LockFileSemaphores().create(QString::fromLatin1(kEditorMutexName));

    memo1_ = new QsciScintilla(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    // Before the accessible name, which may make the control's accessible object.
    memoChanges_ = new MemoChanges(memo1_);
    new MeasureCache(memo1_, memoChanges_);
    memo1_->setAccessibleName(QStringLiteral("Editor"));
    zym_ = new TSynZYMacroSyn(this, TSynZYMacroSyn::Build::Editor);
    zym_->setObjectName(QStringLiteral("ZYM"));
    setUpMemo(memo1_, zym_);

    commands_ = new EditorCommands(this);
    status_ = new StatusPanels(this);
    ribbon_ = new RibbonBar(this);
    documentCommands_ = new DocumentCommands(this, memo1_, *commands_);
    options_ = new EditorOptions(memo1_, zym_, ribbon_, *commands_, document(), this);
    parts_ = std::make_unique<RibbonParts>(
        buildRibbon(ribbon_, *commands_, this, options_->fontNameList(), options_->fontSizeList(),
                    documentCommands_->convertMenu()));
    options_->setZoomList(parts_->zoomList);
    documentCommands_->setRecentMenu(parts_->applicationMenu);
    status_->encodingButton()->setMenu(documentCommands_->encodingMenu());
    connect(status_->modifiedButton(), &QToolButton::clicked, commands_->action("dxSaveMacro"),
            &QAction::trigger);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ribbon_);
    column->addWidget(memo1_, 1);
    printing_ = new EditorPrinting(this, memo1_, ribbon_, status_, *commands_, document(),
                                   *options_, parts_->zoomList);
    printing_->printersChanged = [this] {
        refreshPrinters();
        UpdateCommands();
    };
    // The preview takes the editor's place in the column when it is first made.
    printing_->previewCreated = [this, column](PagedPreview* preview) {
        column->insertWidget(column->indexOf(memo1_) + 1, preview, 1);
        memoEvents_->watchWheel(preview);
    };
    // A new document closes the preview.
    connect(commands_->action("dxNewMacro"), &QAction::triggered, printing_,
            &EditorPrinting::btnClosePrintPreviewClick);
    column->addWidget(status_);

    memoEvents_ = new MemoEvents(this, memo1_, parts_->contextMenu);
    memoEvents_->refresh = [this] { UpdateCommands(); };
    memoEvents_->commandKey = [this](const QKeySequence& key) {
        for (QAction* each : commands_->actions()) {
            if (each->isEnabled() && each->shortcut() == key)
                return true;
        }
        return false;
    };
    memoEvents_->focusLeft = [this] { ShowCaretPosition(false); };
    memoEvents_->contextMenuOpening = [this] {
        documentCommands_->enableConversions();
        UpdateCommands();
    };
    memoEvents_->wheelState = [this] {
        return readWheelInput(memo1_, parts_->zoomList, *ribbon_, *commands_, *options_);
    };
    memoEvents_->wheelDecided = [this](const WheelDecision& decision) {
        applyWheelDecision(decision, parts_->zoomList, *commands_, *options_, *printing_);
    };
    connect(memoEvents_, &MemoEvents::insertStateChanged, status_, &StatusPanels::setInsertState);
    memoEvents_->setInsertState(true);
    connect(memoEvents_, &MemoEvents::keyReleased, status_, &StatusPanels::refreshLockKeys);
    status_->refreshLockKeys();

    search_ = new EditorSearchCommands(this, memo1_);
    search_->setBeforeSearch([this] { status_->setMessage(QString()); });
    search_->setDialogFont(ribbon_->font());
    setEditHandlers(
        *commands_, memo1_, *search_, [this] { document().UpdateTitle(true); },
        [this] { UpdateCommands(); });
    commands_->setHandler("dxExit", [this] { close(); });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmMain::UpdateCommands);
    wireMacroRun();
    wireMacroServices();
    info_ = new ProgramInfo(
        this, *commands_, [this] { return ribbon_->font(); },
        [this](const QUrl& page) { services_->openLink(page); });
    ribbon_->setBackstage([this] { return info_->backstage(); });

    documentCommands_->stateChanged = [this] { documentStateChanged(); };
    options_->changed = [this] { UpdateCommands(); };
    // The title shows a change as it is made; the commands and the view follow once it is.
    connect(memoChanges_, &MemoChanges::changing, this, [this] {
        if (!document().modified())
            document().UpdateTitle(true);
    });
    // The control keeps the caret in view as it edits; asking it again would lay out the
    // caret's whole line once more, which in a line of a megabyte costs more than the key.
    connect(memo1_, &QsciScintilla::textChanged, this, &TfrmMain::UpdateCommands);
    // Without the desktop's frame the window is resized by the status bar's grip.
    connect(ribbon_, &RibbonBar::frameChanged, status_, &QStatusBar::setSizeGripEnabled);
    connect(ribbon_, &RibbonBar::tabChanged, this, [this](const QString& tab) {
        if (tab == QLatin1String("tabAppearance"))
            options_->applyQuickAccess();
        parameters_->tabChanged(tab == QLatin1String("tabParameters"));
    });

    status_->showModified(false);
    document().newDocument();
    organizer::RestorePlacement(this, kEditorKeyPath);
    followWindowSystemPlacement(this);
    ribbon_->setCurrentTab(QStringLiteral("tabHome"));

    commands_->setHandler("dxSettings", [this] { frmSettings().dxSettingsClick(); });
}

TfrmMain::~TfrmMain() = default;

Document& TfrmMain::document() const {
    return documentCommands_->document();
}

BackstageView* TfrmMain::backstage() {
    return info_->backstage();
}

TfrmAbout& TfrmMain::frmAbout() {
    return info_->about();
}

void TfrmMain::wireMacroRun() {
    parameters_ = new MacroParameters(memo1_, parts_->parameters, *commands_, document(), this);
    parameters_->refresh = [this] { UpdateCommands(); };
    documentCommands_->opened = [this](const QString&) {
        parameters_->fileOpened(options_->settings().ParamFromFile);
    };
    runner_ = new MacroRunner(this, memo1_, *commands_);
    runner_->interpreterPath = [this] { return options_->settings().Path2Zentyr; };
    runner_->parameterValues = [this] { return parameters_->values(); };
}

void TfrmMain::wireMacroServices() {
    services_ = new MacroServices(this, memo1_, zym_, *commands_, document());
    services_->templateFile = [this] { return options_->settings().TemplateFile; };
    services_->interpreterPath = [this] { return options_->settings().Path2Zentyr; };
    services_->completionWidth = [this] { return options_->settings().SCPWidth; };
    services_->refresh = [this] { UpdateCommands(); };
    documentCommands_->templateFile = services_->templateFile;
    documentCommands_->templateSaved = [this] { services_->LoadTemplateMenu(); };
}

void TfrmMain::documentStateChanged() {
    const Document& doc = document();
    const QString title = doc.title();
    setWindowTitle(title);
    ribbon_->setWindowTitleText(title);
    ribbon_->setDocumentName(QFileInfo(title.chopped(int(qstrlen(kTitleSuffix)))).fileName());
    status_->showModified(doc.modified());
    status_->setEncodingName(encodingName(doc.encoding()));
    UpdateCommands();
}

TfrmSettings& TfrmMain::frmSettings() {
    if (!frmSettings_) {
        frmSettings_ = new TfrmSettings(*options_, memo1_, zym_, *commands_, this);
        frmSettings_->setFont(ribbon_->font());
        frmSettings_->applied = [this] { UpdateCommands(); };
        frmSettings_->templatePathApplied = [this] { services_->LoadTemplateMenu(); };
        services_->loadPreviewKeyFile(frmSettings_->preview(), frmSettings_->previewHighlighter());
    }
    return *frmSettings_;
}

bool TfrmMain::event(QEvent* event) {
    if (event->type() == QEvent::Paint && !completionQueued_) {
        completionQueued_ = true;
        QTimer::singleShot(0, this, [this] { completeStartup(); });
    }
    return QWidget::event(event);
}

void TfrmMain::completeStartup() {
    if (startupComplete_)
        return;
    startupComplete_ = true;
    attachHighlighter();
    // Neither the completion list nor the warning about a missing interpreter, which
    // comes seconds later, is seen before the window is: both wait for its first paint.
    services_->loadCompletionList();
    if (defaultZentyrFile(QString::fromLatin1(kInterpreterName)).isEmpty())
        runner_->warningTimer().start();
    refreshPrinters();
    UpdateCommands();
}

void TfrmMain::refreshPrinters() {
    printers_.refresh();
}

CommandSnapshot TfrmMain::snapshot() const {
    return readCommandSnapshot(memo1_, document(), *options_, *search_, *commands_, printers_,
                               startupComplete_);
}

void TfrmMain::UpdateCommands() {
    if (closing_)
        return;
    commands_->apply(updateCommandStates(snapshot()));
    ShowCaretPosition(true);
}

void TfrmMain::ShowCaretPosition(bool show) {
    if (printing_ && printing_->previewShown()) // the panel shows the preview's pages
        return;
    if (!show) {
        status_->setCaretText(QString());
        return;
    }
    int line = 0;
    int index = 0;
    lineAndIndexOfPosition(memo1_, memo1_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
                           &line, &index);
    status_->setCaretText(caretText(line + 1, index + 1));
}

void TfrmMain::finishStartup(const QStringList& arguments) {
    options_->FillFontLists();
    // The key words come before the settings, so that editors left without their
    // highlighter still get the settings' font and colours.
    const bool keyWords = services_->LoadKeyFile();
    {
        // The settings, the highlighter's colours and the macro parameters: one read.
        platform::RegistryReads reads;
        options_->LoadSettings();
        parameters_->LoadRegistryParams(options_->settings().ParamFromFile);
    }
    const QString unread = platform::RegistryKey::readFailure();
    if (!unread.isEmpty()) {
        // What the editor holds now are its defaults: the close writes only what differs.
        startValues_ = std::make_unique<platform::RegistrySnapshot>([this] { storeSettings(); });
        startupNotices_.push_back([this, unread] {
            platform::messageBox(this,
                                 QStringLiteral("ZYSEdit could not read its settings and starts "
                                                "with its defaults. When it closes, it saves "
                                                "only the settings you change.\n\n") +
                                     unread,
                                 windowTitle(), platform::BoxKind::Error);
        });
    }
    if (!keyWords)
        startupNotices_.push_back([this] { services_->keyFileWarning(); });
    services_->LoadTemplateMenu();
    document().UpdateTitle(false);
    // Hints stay long enough to be read.
    platform::setHintHidePause(20000);

    const QString first = arguments.value(0);
    const bool openFirst = !first.isEmpty() && QFileInfo(first).isFile();
    // A file to open gets its highlighter first: attached afterwards, it would style and
    // lay out the whole text at once instead of what is shown.
    if (openFirst || (options_->settings().LoadLast && !document().recent().isEmpty()))
        attachHighlighter();
    if (openFirst) {
        document().setCurrentFile(first);
        document().OpenMacroFile(first);
    } else if (options_->settings().LoadLast && !document().recent().isEmpty()) {
        document().openRecent(0);
    }
}

void TfrmMain::start(const QStringList& arguments) {
    // The highlighter's bold and italic styles load two more faces of the editor font, which
    // an empty document does not show: without a file to open it waits for the first paint.
    finishStartup(arguments);
    show();
    // The start-up's boxes each run an event loop of their own. Shown before the window,
    // they would stand alone, and when they closed the window manager would have no
    // window to give the focus back to, only one mapped a moment later. They follow the
    // show instead, over the window on the screen.
    if (!startupNotices_.empty())
        QMetaObject::invokeMethod(this, &TfrmMain::showStartupNotices, Qt::QueuedConnection);
}

void TfrmMain::showStartupNotices() {
    const std::vector<std::function<void()>> notices = std::move(startupNotices_);
    startupNotices_.clear();
    if (closing_)
        return;
    for (const auto& notice : notices)
        notice();
}

void TfrmMain::attachHighlighter() {
    if (services_->keyFileLoaded() && !memo1_->lexer())
        memo1_->setLexer(zym_);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (closing_) { // everything was stored by the first close
        event->accept();
        return;
    }
    if (!document().CanCloseDocument()) {
        event->ignore();
        return;
    }
    printing_->btnClosePrintPreviewClick();
    FormClose();
    event->accept();
}

void TfrmMain::FormClose() {
    QStringList failures;
    if (startValues_) {
        QString error;
        if (!startValues_->writeChanges([this] { storeSettings(); }, &error))
            failures << QStringLiteral("settings: ") + error;
    } else {
        failures = storeSettings();
    }
    runner_->DeleteRunFiles();
    closing_ = true;
    if (!failures.isEmpty())
        platform::messageBox(this,
                             QStringLiteral("Some settings could not be stored:\r") +
                                 failures.join(QLatin1Char('\r')),
                             windowTitle(), platform::BoxKind::Error);
}

QStringList TfrmMain::storeSettings() {
    // Every step runs even when one fails; the failures are reported once.
    QStringList failures;
    if (options_->ready())
        parameters_->SaveRegistryParams(options_->settings().ParamFromFile);
    const SettingsWriteResult settings = options_->SaveSettings();
    if (!settings)
        failures << QStringLiteral("settings (%1): %2").arg(settings.subject(), settings.error());
    if (!document().SaveRecentFiles())
        failures << QStringLiteral("recent files");
    if (!organizer::StorePlacement(this, kEditorKeyPath))
        failures << QStringLiteral("window placement");
    return failures;
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (info_)
        info_->fitToWindow();
    memo1_->update();
}

} // namespace zysedit
