#include "testterm/main_form.h"

#include "testterm/panes/pane_options.h"
#include "testterm/panes/properties_dialog.h"
#include "testterm/pictures.h"
#include "testterm/remembered_page_size.h"
#include "testterm/resources.h"
#include "testterm/widgets/form_builders.h"
#include "testterm/widgets/license_form.h"
#include "testterm/widgets/version_corner.h"
#include "testterm/widgets/window_commands.h"

#include "testterm/discovery/nvudps.h"
#include "testterm/tabs/page_control.h"

#include "platform/registry.h"
#include "platform/service_state.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/tab_order.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace kestrum {

namespace {

constexpr int kCountersIntervalMs = 1000;

} // namespace

TForm1::TForm1(QWidget* parent, PageBuild build)
    : QWidget(parent), m_pages(*this, tabSheets, panes) {
    initKestrumResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrum SETUP utility by ") + makerWebDomain());
    resize(637, 550);
    runModal = [](QDialog& dialog) { return dialog.exec(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pageControl = makePageControl(this, tabSheets);
    pageControl->installEventFilter(this);
    layout->addWidget(pageControl);
    // The pages are built row by row by helpers: Tab follows the controls' places.
    for (QWidget* sheet : tabSheets)
        platform::orderTabsByPlaceWhenShown(sheet);
    proxyServiceRunning = [] {
        return platform::ServiceRunning(QStringLiteral("NVK_Config_Service")) > 0;
    };
    ReadCommandLine = [this] {
        // Without an upload on the command line the serial tab has nothing to do yet.
        if (!pageBuilt(PageSerial) && m_commandLine.isEmpty())
            return;
        serialTab().ReadCommandLine([this] { pageControl->setCurrentIndex(PageSerial); });
    };

    versionCorner = new VersionCorner(this, kHintDisplayMs);
    layout->addWidget(versionCorner);
    buildMenuAndActions();
    m_messages.setHandler(UM_COMMAND_LINE, [this](std::uintptr_t) {
        if (ReadCommandLine)
            ReadCommandLine();
    });

    CountersTimer = new QTimer(this);
    CountersTimer->setObjectName(QStringLiteral("CountersTimer"));
    CountersTimer->setInterval(kCountersIntervalMs);
    connect(CountersTimer, &QTimer::timeout, this, &TForm1::countersTimerTimer);
    CountersTimer->start();

    connect(pageControl, &QTabWidget::currentChanged, this, &TForm1::focusPageControl);

    FormCreate();

    // Every page whole where the screen has room for it; a page that needs more scrolls.
    // The size the pages took at an earlier start lets the hidden ones wait for the paint.
    std::optional<QSize> remembered;
    if (build == PageBuild::ShownPageFirst)
        remembered = m_pageSize.recall(*this);
    buildPage(PageUdpSetup);
    if (remembered) {
        resize(defaultSize(*remembered));
        m_pageSize.openedAt(size());
        // What the user does before the other pages are built waits for them: a key or a
        // click may lead to any page or to the tabs' wiring.
        qApp->installEventFilter(this);
    } else {
        buildRemainingPages();
        resize(defaultSize(pagesSize()));
    }
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() {
    m_proxyCheck.wait();
    runClosingSteps();
}

QSize TForm1::pagesSize() const {
    return pagesLeastSize(tabSheets);
}

QSize TForm1::defaultSize(const QSize& pages) const {
    return openingWindowSize(*this, *pageControl, pages);
}

void TForm1::buildMenuAndActions() {
    WindowCommandHandlers handlers;
    handlers.clearAllWindows = [this] { clearAllWindowsClick(); };
    handlers.setDefaultSettings = [this] { setDefaultSettingsClick(); };
    handlers.properties = [this] { propertiesClick(); };
    handlers.choosePage = [this](int page) { pageControl->setCurrentIndex(page); };
    handlers.sendKey = [this](int key) { sendKeyPressed(key); };
    m_commands = std::make_unique<WindowCommands>(this, std::move(handlers));
}

Tab& TForm1::tab(int page) const {
    if (!m_pages.built(page))
        const_cast<TForm1*>(this)->buildRemainingPages();
    return *m_pages[page];
}

void TForm1::setCommandLine(const QStringList& arguments) {
    m_commandLine = arguments;
    if (pageBuilt(PageSerial))
        serialTab().commandLineArguments = arguments;
}

void TForm1::buildPage(int page) {
    Tab& built = m_pages.build(page);
    if (page == PageSerial)
        serialTab().commandLineArguments = m_commandLine;
    if (m_shown)
        built.windowShown();
    m_pages.giveWaitingValues(page);
}

void TForm1::buildRemainingPages() {
    if (m_pages.complete())
        return;
    for (int page = 0; page < PageCount; ++page) {
        if (!m_pages.built(page))
            buildPage(page);
    }
    m_pages.wire(*pageControl);
    qApp->removeEventFilter(this);
    // Panes made now start on their defaults too when the store could not be read. The
    // snapshot takes the save's writes instead of the store: none of them can fail.
    if (m_load.startValues)
        m_load.startValues->takeNew([this] { (void)SaveMainSettings(*this); });
    if (panes.awaitsLoad()) {
        const platform::Outcome<> loaded = loadLaterPanes(
            this, [this](platform::RegistryKey& key) { return panes.loadAwaited(key); });
        if (!loaded.ok()) {
            m_load.values = loaded;
            m_proxyCheckDue = false;
        }
    }
}

void TForm1::FormCreate() {
    nvudps_init();
    SaveSettingsOnClose = true;
    ShowLicense = true;
    propertiesOperation = [this] { runPropertiesDialog(this, panes, runModal); };
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The start-up may show boxes and the licence window, each running an event loop of its
    // own. Run from the show event, they would come before the window is mapped (Qt maps
    // it once the event returns): the licence window would stand alone, and when it closed
    // the window manager would have no window to give the focus back to, only one that
    // appears later. Queued, the start-up runs with the window already on the screen.
    if (!m_startQueued) {
        m_startQueued = true;
        QMetaObject::invokeMethod(this, &TForm1::FormShow, Qt::QueuedConnection);
    }
}

void TForm1::FormShow() {
    if (m_closed)
        return;
    m_shown = true;
    m_pages.forEachBuilt([](Tab& tab) { tab.windowShown(); });
    pageControl->setCurrentIndex(PageUdpSetup);
    focusPageControl(PageUdpSetup);
    // Handled by the next event loop that runs: the licence window's, when it is shown.
    postWindowMessage(this, UM_COMMAND_LINE);
    m_load = LoadMainSettings(*this);
    m_started = true;
    // The check may start a program: it waits for the first paint, not to slow the window.
    if (m_load.values.ok())
        m_proxyCheckDue = true;
    if (m_firstPaintWaits)
        afterFirstPaint();
}

void TForm1::afterFirstPaint() {
    // A paint during the start-up's boxes or licence window: the pages made now would miss
    // the values being read, so they wait for the load to end.
    if (!m_started) {
        m_firstPaintWaits = true;
        return;
    }
    m_firstPaintWaits = false;
    buildRemainingPages();
    rememberPageSize();
    if (m_proxyCheckDue) {
        m_proxyCheckDue = false;
        startProxyCheck();
    }
}

void TForm1::rememberPageSize() {
    if (!m_pageSize.due())
        return;
    const QSize pages = pagesSize();
    // Measured under the same conditions, a page may still have grown (a font that resolves
    // to another one now): the window then takes the size it needs, unless the user has
    // sized it already.
    if (m_pageSize.stillOpened(size()) && !m_closed) {
        const QSize wanted = defaultSize(pages);
        if (wanted != size())
            resize(wanted);
    }
    m_pageSize.remember(pages);
}

void TForm1::startProxyCheck() {
    m_proxyCheck.start(this, proxyServiceRunning, [this](bool running) {
        if (!m_closed)
            applyProxyServiceAnswer(running, *pageControl, udpSetupTab());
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
    m_pages.forEachBuilt([](Tab& tab) { tab.close(CloseStep::Timers); });
    nvudps_uninit();
    // The threads end before anything they report to goes away.
    for (const CloseStep step : {CloseStep::Transfers, CloseStep::Connections})
        m_pages.forEachBuilt([step](Tab& tab) { tab.close(step); });
    // A store written by a later release keeps its values: this version does not know
    // them all and would replace them with older ones.
    if (SaveSettingsOnClose && !m_load.storeIsLater) {
        const platform::Outcome<> saved = SaveMainSettings(*this, m_load.startValues.get());
        if (!saved.ok())
            platform::messageBox(this,
                                 QStringLiteral("Settings could not be saved: ") + saved.error(),
                                 QStringLiteral("Kestrum"), platform::BoxKind::Error);
    }
    // A log's last bytes reach its file before the panes go; as the closing window can
    // no longer show it in the pane, a failure is told in a box (or, where the program
    // ends after an upload and reports by its status, on its error output).
    for (const auto& pane : panes.terminals()) {
        if (!pane || !pane->LogHandle)
            continue;
        const QString reason = pane->closeLog();
        if (reason.isEmpty())
            continue;
        const QString text = QStringLiteral("Log file write error (") + reason +
                             QStringLiteral("): ") + pane->LogFileName;
        if (pageBuilt(PageSerial) && serialTab().QuitAfterUpload)
            qWarning().noquote() << text;
        else
            platform::messageBox(this, text, QStringLiteral("Kestrum"), platform::BoxKind::Error);
    }
    // Nothing reports to the panes any more: the threads have ended and no message is
    // dispatched after this point.
    panes.destroy();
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
        formHelp();
        return true;
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Input to the start-up's boxes leads to no page; the pages wait for the load.
    if (!m_pages.complete() && m_started && isUserInput(*event))
        buildRemainingPages();
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == pageControl && mouse->button() == Qt::RightButton &&
            pageControlRightPress(mouse->position().toPoint(), mouse->globalPosition().toPoint()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::inTabStrip(const QPoint& pos) const {
    const QWidget* sheet = pageControl->currentWidget();
    const int sheetHeight = sheet ? sheet->height() : 0;
    return pos.y() >= 0 && pos.y() <= pageControl->height() - sheetHeight;
}

bool TForm1::pageControlRightPress(const QPoint& pos, const QPoint& globalPos) {
    if (!inTabStrip(pos))
        return false;
    m_commands->popup(globalPos);
    return true;
}

void TForm1::focusPageControl(int page) {
    if (page < 0 || page >= PageCount)
        return;
    tab(page).pageShown();
    tab(page).takeFocus();
}

void TForm1::sendKeyPressed(int key) {
    const int page = pageControl->currentIndex();
    const int button = sendButtonForKey(page, key);
    if (button >= 0)
        pressSend(page, button);
}

void TForm1::clearAllWindowsClick() {
    m_pages.forEachBuilt([](Tab& tab) { tab.clearWindows(); });
}

void TForm1::setDefaultSettingsClick() {
    const platform::Outcome<bool> cleared = ClearStoredSettings(this);
    if (!cleared.ok()) {
        // The records are still there: the window stays, so that nothing looks reset.
        platform::messageBox(this,
                             QStringLiteral("Settings could not be deleted: ") + cleared.error(),
                             QStringLiteral("Kestrum"), platform::BoxKind::Error);
        return;
    }
    if (!cleared.value())
        return;
    SaveSettingsOnClose = false;
    close();
}

void TForm1::propertiesClick() {
    if (propertiesOperation)
        propertiesOperation();
}

void TForm1::showLicenseClick() {
    showLicenseWindow();
}

void TForm1::showLicenseWindow() {
    TLicenseForm license(ShowLicense, this);
    runModal(license);
}

void TForm1::countersTimerTimer() {
    for (const auto& pane : panes.terminals()) {
        if (pane) {
            pane->flushLog();
            UpdateLogCounter(*pane);
        }
    }
}

void TForm1::formHelp() {
    pageControl->setCurrentIndex(PageTestMode);
}

QString TForm1::versionText() const {
    return versionCorner->version();
}

QVariant TForm1::storedValue(const QString& name) const {
    if (name == QLatin1String("ShowLicense"))
        return ShowLicense;
    return m_pages.storedValue(name);
}

void TForm1::setStoredValue(const QString& name, const QVariant& value) {
    if (name == QLatin1String("ShowLicense"))
        ShowLicense = value.toBool();
    else
        m_pages.setStoredValue(name, value);
}

platform::Outcome<> TForm1::savePanes(platform::RegistryKey& key) {
    return panes.save(key);
}

QString TForm1::loadPanes(platform::RegistryKey& key) {
    return panes.loadMade(key);
}

} // namespace kestrum
