#include "testterm/main_form.h"

#include "testterm/panes/pane_options.h"
#include "testterm/panes/properties_dialog.h"
#include "testterm/pictures.h"
#include "testterm/remembered_page_size.h"
#include "testterm/resources.h"
#include "testterm/widgets/form_builders.h"
#include "testterm/widgets/license_form.h"
#include "testterm/widgets/version_corner.h"
#include "testterm/window_size.h"

#include "testterm/discovery/nvudps.h"
#include "testterm/tabs/device_setup_wiring.h"
#include "testterm/tabs/network_wiring.h"
#include "testterm/tabs/page_control.h"

#include "platform/message_box.h"
#include "platform/registry.h"
#include "platform/service_state.h"
#include "platform/tab_order.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace kestrum {

namespace {

constexpr int kHintDisplayMs = 10000;
constexpr int kCountersIntervalMs = 1000;
constexpr int kPageActionCount = PageCount; // Ctrl+F1..Ctrl+F7, then F1..F3

} // namespace

TForm1::TForm1(QWidget* parent, PageBuild build) : QWidget(parent) {
    initKestrumResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrum SETUP utility by ") + makerWebDomain());
    resize(637, 550);
    runModal = [](QDialog& dialog) { return dialog.exec(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = makePageControl(this, TabSheets);
    PageControl->installEventFilter(this);
    layout->addWidget(PageControl);
    // The pages are built row by row by helpers: Tab follows the controls' places.
    for (QWidget* sheet : TabSheets)
        platform::OrderTabsByPlaceWhenShown(sheet);
    ProxyServiceRunning = [] {
        return platform::ServiceRunning(QStringLiteral("NVK_Config_Service")) > 0;
    };
    ReadCommandLine = [this] {
        // Without an upload on the command line the serial tab has nothing to do yet.
        if (!pageBuilt(PageSerial) && m_commandLine.isEmpty())
            return;
        serialTab().ReadCommandLine([this] { PageControl->setCurrentIndex(PageSerial); });
    };

    const VersionCorner corner = makeVersionCorner(this);
    VersionLabel = corner.version;
    LogoImage = corner.logo;
    LogoImage->installEventFilter(this);
    layout->addWidget(corner.corner);
    buildMenuAndActions();
    m_messages.setHandler(UM_COMMAND_LINE, [this](std::uintptr_t) {
        if (ReadCommandLine)
            ReadCommandLine();
    });

    CountersTimer = new QTimer(this);
    CountersTimer->setObjectName(QStringLiteral("CountersTimer"));
    CountersTimer->setInterval(kCountersIntervalMs);
    connect(CountersTimer, &QTimer::timeout, this, &TForm1::CountersTimerTimer);
    CountersTimer->start();

    connect(PageControl, &QTabWidget::currentChanged, this, &TForm1::focusPageControl);

    FormCreate();

    // Every page whole where the screen has room for it; a page that needs more scrolls.
    // The size the pages took at an earlier start lets the hidden ones wait for the paint.
    std::optional<QSize> remembered;
    if (build == PageBuild::ShownPageFirst) {
        m_pageSizeConditions = pageSizeConditions(*this);
        remembered = readRememberedPageSize(m_pageSizeConditions);
        m_rememberPageSize = true;
    }
    buildPage(PageUdpSetup);
    if (remembered) {
        resize(defaultSize(*remembered));
        m_openedSize = size();
        // What the user does before the other pages are built waits for them: a key or a
        // click may lead to any page or to the tabs' wiring.
        qApp->installEventFilter(this);
    } else {
        buildRemainingPages();
        resize(defaultSize());
    }
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() {
    m_proxyCheck.wait();
    runClosingSteps();
}

QSize TForm1::pagesSize() const {
    QSize pages(0, 0);
    for (const QWidget* sheet : TabSheets)
        pages = pages.expandedTo(sheet->minimumSizeHint());
    return pages;
}

QSize TForm1::defaultSize() const {
    return defaultSize(pagesSize());
}

QSize TForm1::defaultSize(const QSize& pages) const {
    WindowSizeInputs inputs;
    inputs.pageHints << pages;
    const QWidget* page = PageControl->currentWidget();
    inputs.shownPageHint = page ? page->minimumSizeHint() : QSize(0, 0);
    inputs.windowHint = minimumSizeHint();
    inputs.pageFrame = PageControl->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (const QScreen* screen = this->screen())
        inputs.screenRoom = screen->availableGeometry().size();
    return defaultWindowSize(inputs);
}

void TForm1::buildMenuAndActions() {
    GlobalPopupMenu = new QMenu(this);
    GlobalPopupMenu->setObjectName(QStringLiteral("GlobalPopupMenu"));
    ClearAllWindowsItem = GlobalPopupMenu->addAction(QStringLiteral("Clear All Windows"));
    GlobalPopupMenu->addSeparator();
    SetDefaultSettingsItem = GlobalPopupMenu->addAction(
        QStringLiteral("Set Default Settings an (Clear Windows Register)"));
    PropertiesItem = GlobalPopupMenu->addAction(QStringLiteral("Properties..."));
    connect(ClearAllWindowsItem, &QAction::triggered, this, &TForm1::ClearAllWindowsClick);
    connect(SetDefaultSettingsItem, &QAction::triggered, this, &TForm1::SetDefaultSettingsClick);
    connect(PropertiesItem, &QAction::triggered, this, &TForm1::PropertiesClick);

    static const char* const names[10] = {"UDPSetup",  "Serial",   "TCPClient", "TCPServer",
                                          "UDPServer", "TestMode", "About",     "KeyF1",
                                          "KeyF2",     "KeyF3"};
    for (int i = 0; i < 10; ++i) {
        const QKeySequence key = i < kPageActionCount
                                     ? QKeySequence(Qt::CTRL | (Qt::Key_F1 + i))
                                     : QKeySequence(Qt::Key_F1 + (i - kPageActionCount));
        auto* action = new QAction(QString::fromLatin1(names[i]), this);
        action->setObjectName(QString::fromLatin1(names[i]));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { ActionListExecute(action); });
        Actions[i] = action;
    }
}

Tab& TForm1::tab(int page) const {
    if (!m_tabs[page])
        const_cast<TForm1*>(this)->buildRemainingPages();
    return *m_tabs[page];
}

void TForm1::setCommandLine(const QStringList& arguments) {
    m_commandLine = arguments;
    if (pageBuilt(PageSerial))
        serialTab().CommandLineArguments = arguments;
}

void TForm1::buildPage(int page) {
    QWidget* sheet = TabSheets[page];
    m_tabs[page] = makePageTab(page, *this, sheet);
    if (!m_tabs[page])
        return;
    if (page == PageSerial)
        serialTab().CommandLineArguments = m_commandLine;
    installSendLines(page);
    createPane(page);
    // Hints stay up for ten seconds.
    for (QWidget* widget : sheet->findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty())
            widget->setToolTipDuration(kHintDisplayMs);
    }
    Tab& built = *m_tabs[page];
    if (m_shown)
        built.windowShown();
    for (auto value = m_pendingValues.begin(); value != m_pendingValues.end();) {
        if (built.hasStoredValue(value.key())) {
            built.setStoredValue(value.key(), value.value());
            value = m_pendingValues.erase(value);
        } else {
            ++value;
        }
    }
}

void TForm1::buildRemainingPages() {
    if (m_wired)
        return;
    const bool panesWaited = m_paneLoadDue;
    for (int page = 0; page < PageCount; ++page) {
        if (!m_tabs[page])
            buildPage(page);
    }
    m_wired = true;
    qApp->removeEventFilter(this);
    wireNetworkTabs(serialTab(), tcpClientTab(), tcpServerTab(), udpTab());
    wireDeviceSetup(udpSetupTab(), tcpClientTab(), udpTab(), testModeTab(), *PageControl);
    if (panesWaited) {
        m_paneLoadDue = false;
        const LoadResult panes = LoadLaterPanes(this, [this](platform::RegistryKey& key) {
            for (int pane = 0; pane < PaneCount; ++pane) {
                if (!m_panesAwaitingLoad[pane] || !PaneLoad[pane])
                    continue;
                m_panesAwaitingLoad[pane] = false;
                const QString error = PaneLoad[pane](key);
                if (!error.isEmpty())
                    return error;
            }
            return QString();
        });
        if (!panes.ok) {
            m_load.ok = false;
            m_load.error = panes.error;
            m_proxyCheckDue = false;
        }
    }
}

// The send boxes get their hint, and every Send button its tab's send line.
void TForm1::installSendLines(int page) {
    const SendGroup* group = m_tabs[page]->sendGroup();
    if (!group)
        return;
    for (int index = 0; index < 3; ++index) {
        QLineEdit* edit = group->edits[index];
        if (!edit)
            continue;
        edit->setMaxLength(kSendEditMaxLength);
        edit->setToolTip(sendEditHint());
        Tab* owner = m_tabs[page].get();
        setSendOperation(page, index, [owner, index] { owner->sendLine(index); });
        connect(group->buttons[index], &QPushButton::clicked, this,
                [this, page, index] { pressSend(page, index); });
    }
}

void TForm1::createPane(int page) {
    Tab& tab = *m_tabs[page];
    const int pane = tab.paneIndex();
    if (pane < 0)
        return;
    TTerminalConfig config;
    tab.configurePane(config);
    Panes.create(pane, tab.paneWidgets(), std::move(config));
    PaneSave[pane] = [this, pane](platform::RegistryKey& key) {
        if (Panes[pane])
            SaveSettings(*Panes[pane], key);
    };
    PaneLoad[pane] = [this, pane](platform::RegistryKey& key) { return Panes.load(pane, key); };
}

void TForm1::FormCreate() {
    nvudps_init();
    SaveSettingsOnClose = true;
    ShowLicense = true;
    LogoImage->setPixmap(logoPicture());
    LogoImage->setToolTip(QStringLiteral("Open web site ") + makerWebAddress());
    LogoImage->setToolTipDuration(kHintDisplayMs);
    PropertiesOperation = [this] { runPropertiesDialog(this, Panes, runModal); };
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    for (const auto& tab : m_tabs) {
        if (tab)
            tab->windowShown();
    }
    PageControl->setCurrentIndex(PageUdpSetup);
    focusPageControl(PageUdpSetup);
    // Handled by the next event loop that runs: the licence window's, when it is shown.
    postWindowMessage(this, UM_COMMAND_LINE);
    m_load = LoadMainSettings(*this);
    if (!m_load.ok)
        return;
    // The check may start a program: it waits for the first paint, not to slow the window.
    m_proxyCheckDue = true;
}

void TForm1::afterFirstPaint() {
    buildRemainingPages();
    rememberPageSize();
    if (m_proxyCheckDue) {
        m_proxyCheckDue = false;
        startProxyCheck();
    }
}

void TForm1::rememberPageSize() {
    if (!m_rememberPageSize)
        return;
    m_rememberPageSize = false;
    const QSize pages = pagesSize();
    // Measured under the same conditions, a page may still have grown (a font that resolves
    // to another one now): the window then takes the size it needs, unless the user has
    // sized it already.
    if (!m_openedSize.isEmpty() && size() == m_openedSize && !m_closed) {
        const QSize wanted = defaultSize(pages);
        if (wanted != size())
            resize(wanted);
    }
    if (readRememberedPageSize(m_pageSizeConditions) != pages)
        writeRememberedPageSize(m_pageSizeConditions, pages);
}

void TForm1::startProxyCheck() {
    m_proxyCheck.start(this, ProxyServiceRunning, [this](bool running) {
        if (!m_closed)
            applyProxyServiceAnswer(running, *PageControl, udpSetupTab());
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    runClosingSteps();
    event->accept();
}

void TForm1::runClosingSteps() {
    if (m_closed)
        return;
    // Every page holds values to save, and every pane its stored ones.
    buildRemainingPages();
    // A window closed at once still leaves its size for the next start.
    rememberPageSize();
    m_closed = true;
    CountersTimer->stop();
    for (const auto& tab : m_tabs)
        tab->close(CloseStep::Timers);
    nvudps_uninit();
    // The threads end before anything they report to goes away.
    for (const CloseStep step : {CloseStep::Transfers, CloseStep::Connections}) {
        for (const auto& tab : m_tabs)
            tab->close(step);
    }
    // A store written by a later release keeps its values: this version does not know
    // them all and would replace them with older ones.
    if (SaveSettingsOnClose && !m_load.storeIsLater) {
        QString error;
        if (!SaveMainSettings(*this, &error))
            platform::messageBox(this, QStringLiteral("Settings could not be saved: ") + error,
                                 QStringLiteral("Kestrum"), platform::BoxKind::Error);
    }
    // Nothing reports to the panes any more: the threads have ended and no message is
    // dispatched after this point.
    Panes.destroy();
}

bool TForm1::event(QEvent* event) {
    if (event->type() == WindowMessage::eventType()) {
        // Once the window has closed, nothing is left to report to.
        if (m_closed)
            return true;
        if (m_messages.dispatch(event))
            return true;
    }
    if (event->type() == QEvent::Paint && !m_firstPaintSeen) {
        m_firstPaintSeen = true;
        QTimer::singleShot(0, this, &TForm1::afterFirstPaint);
    }
    if (event->type() == QEvent::WhatsThis) {
        FormHelp();
        return true;
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (!m_wired) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            buildRemainingPages();
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == PageControl && mouse->button() == Qt::RightButton) {
            if (PageControlRightPress(mouse->position().toPoint(),
                                      mouse->globalPosition().toPoint()))
                return true;
        } else if (watched == LogoImage && mouse->button() == Qt::LeftButton) {
            QDesktopServices::openUrl(QUrl(makerWebAddress()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::inTabStrip(const QPoint& pos) const {
    const QWidget* sheet = PageControl->currentWidget();
    const int sheetHeight = sheet ? sheet->height() : 0;
    return pos.y() >= 0 && pos.y() <= PageControl->height() - sheetHeight;
}

bool TForm1::PageControlRightPress(const QPoint& pos, const QPoint& globalPos) {
    if (!inTabStrip(pos))
        return false;
    GlobalPopupMenu->popup(globalPos);
    return true;
}

void TForm1::focusPageControl(int page) {
    if (page < 0 || page >= PageCount)
        return;
    tab(page).pageShown();
    if (QWidget* target = tab(page).focusTarget())
        target->setFocus(Qt::OtherFocusReason);
}

void TForm1::setSendOperation(int page, int index, std::function<void()> operation) {
    if (page < 0 || page >= PageCount || index < 0 || index > 2)
        return;
    m_sendOperations[page][index] = std::move(operation);
}

void TForm1::pressSend(int page, int index) {
    if (page < 0 || page >= PageCount || index < 0 || index > 2)
        return;
    if (const auto& operation = m_sendOperations[page][index])
        operation();
}

void TForm1::ActionListExecute(QAction* action) {
    const QKeySequence key = action->shortcut();
    for (int page = 0; page < PageCount; ++page) {
        if (key == QKeySequence(Qt::CTRL | (Qt::Key_F1 + page))) {
            PageControl->setCurrentIndex(page);
            return;
        }
    }
    for (int fkey = 1; fkey <= 3; ++fkey) {
        if (key == QKeySequence(Qt::Key_F1 + fkey - 1)) {
            const int page = PageControl->currentIndex();
            const int button = sendButtonForKey(page, fkey);
            if (button >= 0)
                pressSend(page, button);
            return;
        }
    }
}

void TForm1::ClearAllWindowsClick() {
    for (const auto& tab : m_tabs) {
        if (!tab)
            continue; // nothing shown there yet
        for (QPlainTextEdit* window : tab->clearableWindows())
            window->clear();
    }
}

void TForm1::SetDefaultSettingsClick() {
    if (!ClearStoredSettings(this))
        return;
    SaveSettingsOnClose = false;
    close();
}

void TForm1::PropertiesClick() {
    if (PropertiesOperation)
        PropertiesOperation();
}

void TForm1::ShowLicenseClick() {
    showLicenseWindow();
}

void TForm1::showLicenseWindow() {
    TLicenseForm license(ShowLicense, this);
    runModal(license);
}

void TForm1::CountersTimerTimer() {
    for (const auto& pane : Panes.terminals()) {
        if (pane) {
            pane->FlushLog();
            UpdateLogCounter(*pane);
        }
    }
}

void TForm1::FormHelp() {
    PageControl->setCurrentIndex(PageTestMode);
}

QString TForm1::versionText() const {
    return VersionLabel->text();
}

QVariant TForm1::storedValue(const QString& name) const {
    if (name == QLatin1String("ShowLicense"))
        return ShowLicense;
    for (const auto& tab : m_tabs) {
        if (tab && tab->hasStoredValue(name))
            return tab->storedValue(name);
    }
    return m_pendingValues.value(name);
}

void TForm1::setStoredValue(const QString& name, const QVariant& value) {
    if (name == QLatin1String("ShowLicense")) {
        ShowLicense = value.toBool();
        return;
    }
    bool taken = false;
    for (const auto& tab : m_tabs) {
        if (tab && tab->hasStoredValue(name)) {
            tab->setStoredValue(name, value);
            taken = true;
        }
    }
    // A value of a page not built yet waits for its page.
    if (!taken && !m_wired)
        m_pendingValues.insert(name, value);
}

void TForm1::savePanes(platform::RegistryKey& key) {
    for (const auto& save : PaneSave) {
        if (save)
            save(key);
    }
}

QString TForm1::loadPanes(platform::RegistryKey& key) {
    for (int pane = 0; pane < PaneCount; ++pane) {
        if (!PaneLoad[pane]) {
            // Its page is built after the first paint, and the pane is read then.
            if (!m_wired) {
                m_panesAwaitingLoad[pane] = true;
                m_paneLoadDue = true;
            }
            continue;
        }
        const QString error = PaneLoad[pane](key);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

PaneWidgets TForm1::paneWidgets(int pane) const {
    for (const auto& tab : m_tabs) {
        if (tab && tab->paneIndex() == pane && pane >= 0)
            return tab->paneWidgets();
    }
    return {};
}

QPlainTextEdit* TForm1::paneWindow(int pane, bool sent) const {
    const PaneWidgets widgets = paneWidgets(pane);
    return sent ? widgets.sent : widgets.received;
}

} // namespace kestrum
