#include "testterm/tabs/test_mode_tab.h"
#include "testterm/widgets/form_builders.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextDocument>

namespace kestrum {

namespace {
constexpr int kDataWindowLines = 7;
} // namespace

TestModeTab::TestModeTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* grid = new QGridLayout(page);
    auto* splitter = new QSplitter(Qt::Vertical, page);
    TestRecievedRichEdit = makeWindow(splitter, QStringLiteral("TestRecievedRichEdit"), true);
    TestSentRichEdit = makeWindow(splitter, QStringLiteral("TestSentRichEdit"), false);
    TestRecievedRichEdit->setAccessibleName(QStringLiteral("Received data"));
    TestSentRichEdit->setAccessibleName(QStringLiteral("Sent data"));
    splitter->addWidget(TestRecievedRichEdit);
    splitter->addWidget(TestSentRichEdit);
    // As many lines each as the UDP page's two windows show at the window's default size,
    // so that what is received and sent can be read: with the pins and the TEA group below
    // them the page is taller than a small screen's window, and scrolls.
    for (QPlainTextEdit* window : {TestRecievedRichEdit, TestSentRichEdit})
        window->setMinimumHeight(kDataWindowLines * window->fontMetrics().lineSpacing() +
                                 2 * int(window->document()->documentMargin()) +
                                 2 * window->frameWidth());
    grid->addWidget(splitter, 1, 0, 1, -1);
    grid->setRowStretch(1, 1);
    m_send = makeSendGroup(page, grid, 2, QStringLiteral("Test"), 3);
    log = makeLogPanel(page, grid, 3, QStringLiteral("Test"));
    setPaneWindows(TestRecievedRichEdit, TestSentRichEdit, log);

    link = std::make_unique<TestModeLink>(linkSite(), *TestSentRichEdit, IOFrame);
    link->placeOn(*grid, 4, 5);
    connection.isOpen = [this] { return link->isConnected(); };
    connection.transmit = [this](const QByteArray& bytes) { link->send(bytes); };
    paneSend = [this](QByteArrayView bytes) { link->send(bytes); };
    testNvtCommand = [this](QByteArrayView command) { link->HandleIOReply(command); };

    storeSendLines(QStringLiteral("Test"));
}

void TestModeTab::setDevice(const QString& ip, int port) {
    link->setModule(ip, port != 0 ? QString::number(port) : QString());
}

void TestModeTab::configurePane(TTerminalConfig& config) {
    Tab::configurePane(config);
    config.OnNVTCommand = [this](QByteArrayView command) {
        if (testNvtCommand)
            testNvtCommand(command);
    };
}

void TestModeTab::close(CloseStep step) {
    if (step == CloseStep::Timers)
        link->stopKeepAlive();
    else if (step == CloseStep::Connections)
        link->ClientSocket2.abort();
}

void TestModeTab::windowShown() {
    // Command 50 (read or write a pin) with value 0 until an I/O action sets them.
    IOFrame = initialIoFrame();
}

} // namespace kestrum
