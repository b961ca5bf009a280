/*
 * Builds the main window's pages and works out the size the window opens with. makePageControl
 * creates empty sheets, makePageTab later puts a tab on one of them, and the size functions
 * measure what the sheets then need. The page index ties the steps together, so names, captions
 * and the switch must agree on it.
 */
#include "testterm/tabs/page_control.h"

#include "testterm/tabs/about_tab.h"
#include "testterm/tabs/serial_tab.h"
#include "testterm/tabs/tcp_client_tab.h"
#include "testterm/tabs/tcp_server_tab.h"
#include "testterm/tabs/test_mode_tab.h"
#include "testterm/tabs/udp_setup_tab.h"
#include "testterm/tabs/udp_tab.h"
#include "testterm/window_size.h"

#include <QFrame>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>

namespace kestrum {

QTabWidget* makePageControl(QWidget* parent, std::array<QWidget*, PageCount>& sheets) {
    auto* pages = new QTabWidget(parent);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->setUsesScrollButtons(false);
    // The sheet numbers do not follow the page order: index 3 is TabSheet5, captioned TCP Server.
    // Both arrays are read with the same index and have to change together.
    static const char* const sheetNames[PageCount] = {
        "TabSheet1", "TabSheet2", "TabSheet3", "TabSheet5", "TabSheet7", "TabSheet4", "TabSheet6"};
    static const char* const captions[PageCount] = {
        "UDP Setup", "Serial", "TCP Client", "TCP Server", "UDP", "Test Mode", "About"};
    for (int i = 0; i < PageCount; ++i) {
        auto* scroller = new QScrollArea(pages);
        scroller->setFrameShape(QFrame::NoFrame);
        // Without this the sheet would keep its own size and leave part of a larger window empty.
        scroller->setWidgetResizable(true);
        // The page's controls take the focus, never the area around them: Tab would stop
        // on a frame that shows nothing of its own. A focused control is still scrolled
        // into view.
        scroller->setFocusPolicy(Qt::NoFocus);
        sheets[i] = new QWidget(scroller);
        sheets[i]->setObjectName(QString::fromLatin1(sheetNames[i]));
        scroller->setWidget(sheets[i]);
        pages->addTab(scroller, QString::fromLatin1(captions[i]));
    }
    return pages;
}

// Width and height are taken separately: sheets of 300x500 and 400x200 give 400x500. A sheet
// without a layout has an invalid hint, which leaves the result unchanged.
QSize pagesLeastSize(const std::array<QWidget*, PageCount>& sheets) {
    QSize pages(0, 0);
    for (const QWidget* sheet : sheets)
        pages = pages.expandedTo(sheet->minimumSizeHint());
    return pages;
}

QSize openingWindowSize(const QWidget& window, const QTabWidget& pages, const QSize& pagesSize) {
    WindowSizeInputs inputs;
    inputs.pageHints << pagesSize;
    const QWidget* page = pages.currentWidget();
    // A page control without a current page counts as a zero size.
    inputs.shownPageHint = page ? page->minimumSizeHint() : QSize(0, 0);
    inputs.windowHint = window.minimumSizeHint();
    inputs.pageFrame = pages.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (const QScreen* screen = window.screen())
        inputs.screenRoom = screen->availableGeometry().size();
    return defaultWindowSize(inputs);
}

// The caller owns the returned tab; an index that is no page gives null.
std::unique_ptr<Tab> makePageTab(int page, TabHost& host, QWidget* sheet) {
    switch (page) {
    case PageUdpSetup:
        return std::make_unique<UdpSetupTab>(host, sheet);
    case PageSerial:
        return std::make_unique<SerialTab>(host, sheet);
    case PageTcpClient:
        return std::make_unique<TcpClientTab>(host, sheet);
    case PageTcpServer:
        return std::make_unique<TcpServerTab>(host, sheet);
    case PageUdp:
        return std::make_unique<UdpTab>(host, sheet);
    case PageTestMode:
        return std::make_unique<TestModeTab>(host, sheet);
    case PageAbout:
        return std::make_unique<AboutTab>(host, sheet);
    default:
        return nullptr;
    }
}

} // namespace kestrum
