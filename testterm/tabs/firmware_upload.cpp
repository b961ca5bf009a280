/*
 * Runs a firmware upload over the serial port, from choosing the file to closing the port again.
 * Starting opens the file and then the port; the tab reports back through portOpened or
 * portOpenFailed, and an opened port starts the Xmodem thread. That thread's messages arrive in
 * progress and ended, where a timeout keeps the port and panel for another try and other results
 * tidy up through finish. If the port closes first, portClosing does the tidying. The waiting
 * flag, the tab's thread pointer and the timeout flag together say which stage the upload is in.
 */
#include "testterm/tabs/firmware_upload.h"

#include "testterm/core/transfer/xmodem_sender.h"
#include "testterm/core/transfer/xmodem_thread.h"
#include "testterm/tabs/serial_tab.h"
#include "testterm/widgets/form_builders.h"
#include "testterm/widgets/path_label.h"

#include "platform/widgets/message_box.h"

#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrum {

namespace {

const QString kCaption = QStringLiteral("NVK FW update");
const QString kConnectLine =
    QStringLiteral("- Connect device's Port 0 (USART0) to your selected serial port");

// The port's path is added to the first line once it is known; before that the line ends at
// "serial port".
QString instructions(const QString& portPath) {
    const QString first = portPath.isEmpty() ? kConnectLine : kConnectLine + u' ' + portPath;
    return QStringList{first, QStringLiteral("- Switch OFF power supply"),
                       QStringLiteral("- Switch SETUP = ON (DIP1=ON)"),
                       QStringLiteral("- Switch ON power supply")}
        .join(u'\n');
}

} // namespace

// Empty for the results that need no text here: success, a stop by the user, and the timeout,
// which ended() reports itself.
QString uploadFailureText(std::uintptr_t result) {
    switch (static_cast<XmodemResult>(result)) {
    case XmodemResult::RefusedByDevice:
        return QStringLiteral("The device cancelled the upload. Firmware not updated.");
    case XmodemResult::FileReadFailed:
        return QStringLiteral("The firmware file could not be read. Firmware not updated.");
    case XmodemResult::TooManyRetries:
        // The first try is not a retry, so the count shown is one more than the limit: 9 retries
        // would read as 10 tries.
        return QStringLiteral("The device did not take a block after %1 tries. Firmware not "
                              "updated.")
            .arg(XmodemSender::kMaxRetries + 1);
    case XmodemResult::WriteFailed:
        return QStringLiteral("The serial port did not take the data. Firmware not updated.");
    default:
        return {};
    }
}

QString uploadDoneText(qint64 size) {
    return QStringLiteral("Firmware updated: %1 bytes sent.").arg(size);
}

FirmwareUpload::FirmwareUpload(SerialTab& tab, TabHost& host) : m_tab(tab), m_host(host) {
    // Must come first: it creates the Cancel button that is connected below.
    buildPanel();
    QWidget* panel = tab.firmwarePanel;
    QObject::connect(tab.nvkfwUpdateButton, &QPushButton::clicked, panel,
                     [this] { NVKFWUpdateButtonClick(); });
    QObject::connect(nvkfwUpdateCancelBitBtn, &QPushButton::clicked, panel,
                     [this] { NVKFWUpdateCancelBitBtnClick(); });
    QObject::connect(tab.nvkfwUpdateTryAgainBitBtn, &QPushButton::clicked, panel,
                     [this] { NVKFWUpdateTryAgainBitBtnClick(); });
    // Held in a function object so that another chooser can take its place. An empty path means
    // that no file was chosen.
    chooseFirmwareFile = [this] {
        return QFileDialog::getOpenFileName(
            m_host.hostWindow(), QString(), QString(),
            QStringLiteral("Norvik firmware file (*.NVK *.nvk);;All files (*)"));
    };
}

// Defined here, where QFile is a complete type, as deleting the held file requires.
FirmwareUpload::~FirmwareUpload() = default;

// The panel reads top to bottom in the window's width: the file, the instructions for
// the device wrapped into as many lines as they need, then the progress with the buttons.
void FirmwareUpload::buildPanel() {
    QWidget* panel = m_tab.firmwarePanel;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Firmware update:"), panel));
    nvkfwUpdateFileLabel = new PathLabel(panel);
    nvkfwUpdateFileLabel->setObjectName(QStringLiteral("NVKFWUpdateFileLabel"));
    fileRow->addWidget(nvkfwUpdateFileLabel, 1);
    column->addLayout(fileRow);

    nvkfwUpdateMemo = new QLabel(instructions(QString()), panel);
    nvkfwUpdateMemo->setObjectName(QStringLiteral("NVKFWUpdateMemo"));
    nvkfwUpdateMemo->setTextFormat(Qt::PlainText);
    nvkfwUpdateMemo->setWordWrap(true);
    nvkfwUpdateMemo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    nvkfwUpdateMemo->setFrameShape(QFrame::StyledPanel);
    nvkfwUpdateMemo->setMargin(4);
    nvkfwUpdateMemo->setAccessibleDescription(QStringLiteral("Firmware update instructions"));
    column->addWidget(nvkfwUpdateMemo);

    auto* progressRow = new QHBoxLayout;
    m_progress = new ProgressPanel(panel, QStringLiteral("NVKFWUpdateProgressPanel"), QString(),
                                   QStringLiteral("NVKFWUpdateProgressBar"),
                                   QStringLiteral("NVKFWUpdateCountLabel"));
    m_progress->setBarAccessibleName(QStringLiteral("Firmware update progress"));
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_tab.nvkfwUpdateTryAgainBitBtn);
    nvkfwUpdateCancelBitBtn =
        makeButton(panel, QStringLiteral("NVKFWUpdateCancelBitBtn"), QStringLiteral("&Cancel"));
    progressRow->addWidget(nvkfwUpdateCancelBitBtn);
    column->addLayout(progressRow);
}

// A timed-out upload still counts as active: its panel waits for Try Again or Cancel, and a new
// upload must not start over it.
bool FirmwareUpload::active() const {
    return m_waitingForPort || m_tab.uploadThread || m_timedOut;
}

void FirmwareUpload::NVKFWUpdateButtonClick() {
    // The upload opens the port itself with its own line settings, so it starts only while no port
    // thread exists.
    if (m_tab.serialThread || active() || !chooseFirmwareFile)
        return;
    const QString path = chooseFirmwareFile();
    if (!path.isEmpty())
        StartFirmwareUpdate(path, QString());
}

std::unique_ptr<QFile> FirmwareUpload::openFile(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        platform::messageBox(m_host.hostWindow(),
                             QStringLiteral("Can't open file '") + path + QStringLiteral("'."),
                             kCaption, platform::BoxKind::Error);
        return nullptr;
    }
    return file;
}

bool FirmwareUpload::StartFirmwareUpdate(const QString& path, const QString& portName) {
    if (m_tab.serialThread || active())
        return false;
    nvkfwUpdateFileLabel->setPath(path);
    // The file is opened before the port, so a bad path leaves the port and its button untouched.
    std::unique_ptr<QFile> file = openFile(path);
    if (!file)
        return false;
    m_tab.serialOpenCloseBitBtn->setEnabled(false);
    m_file = std::move(file);
    // Set before openPort, so that portOpened or portOpenFailed finds it even if the answer comes
    // during that call.
    m_waitingForPort = true;
    SerialLineSettings line;
    line.baudRate = 115200;
    m_tab.openPort(portName.isEmpty() ? m_tab.ComPortNameComboBox->currentText() : portName, line);
    // True says only that the start was accepted; whether the port opens is learned later.
    return true;
}

// Ports opened for ordinary use come through here too; the flag picks out the one this upload
// asked for.
void FirmwareUpload::portOpened() {
    if (!m_waitingForPort)
        return;
    m_waitingForPort = false;
    nvkfwUpdateMemo->setText(instructions(m_tab.serialPortName));
    m_tab.nvkfwUpdateTryAgainBitBtn->setEnabled(false);
    m_tab.serialRichEdit->setEnabled(false);
    m_tab.firmwarePanel->show();
    startThread(std::move(m_file));
}

void FirmwareUpload::portOpenFailed() {
    if (!m_waitingForPort)
        return;
    m_waitingForPort = false;
    // The panel has not been shown yet, so only the file and the open button need putting back.
    m_file.reset();
    m_tab.serialOpenCloseBitBtn->setEnabled(true);
}

void FirmwareUpload::startThread(std::unique_ptr<QFile> file) {
    // Taken before the file moves into the thread, and kept in a member because ended() reports it
    // after the thread is gone.
    const qint64 size = file->size();
    m_fileSize = size;
    m_progress->showProgress(0, size);
    m_timedOut = false;
    // Needs an open port, since the port thread is dereferenced here. The upload thread takes over
    // the file.
    m_tab.uploadThread =
        std::make_unique<XmodemThread>(m_host.hostWindow(), *m_tab.serialThread, std::move(file));
    m_tab.uploadThread->start();
}

void FirmwareUpload::progress(std::uintptr_t sent) {
    if (m_tab.uploadThread)
        m_progress->showProgress(sent, m_tab.uploadThread->fileSize());
}

void FirmwareUpload::ended(std::uintptr_t result) {
    // An end that comes after the port was closed under the upload has been dealt with.
    if (!m_tab.uploadThread)
        return;
    // The thread is joined before it is destroyed, and clearing the pointer makes later progress
    // or end messages do nothing.
    m_tab.uploadThread->stopAndJoin();
    m_tab.uploadThread.reset();
    if (static_cast<XmodemResult>(result) == XmodemResult::TimedOut) {
        // Keeps active() true while the port stays open and the panel visible, so the user can
        // choose between another try and Cancel.
        m_timedOut = true;
        platform::messageBox(m_host.hostWindow(),
                             QStringLiteral("Timeout error. Firmware not updated."), kCaption,
                             platform::BoxKind::Error);
        m_tab.nvkfwUpdateTryAgainBitBtn->setEnabled(true);
        return;
    }
    const bool done = static_cast<XmodemResult>(result) == XmodemResult::Done;
    // Anything but success gives 1, a stop by the user included. It is set before finish(), which
    // may close the window.
    m_tab.uploadExitStatus = done ? 0 : 1;
    if (done) {
        if (TTerminal* pane = m_tab.pane())
            pane->AddMessageLine(uploadDoneText(m_fileSize));
    }
    if (const QString text = uploadFailureText(result); !text.isEmpty()) {
        if (TTerminal* pane = m_tab.pane())
            pane->AddErrorLine(text);
        // A program that ends after the upload reports by its status: a box would keep
        // the one that started it waiting.
        if (m_tab.QuitAfterUpload)
            qWarning().noquote() << text;
        else
            platform::messageBox(m_host.hostWindow(), text, kCaption, platform::BoxKind::Error);
    }
    finish();
}

void FirmwareUpload::finish() {
    // Cleared before the port is closed below, so that portClosing has nothing to do. Otherwise it
    // would set the exit status to 1 even after a good upload.
    m_timedOut = false;
    m_tab.serialRichEdit->setEnabled(true);
    m_tab.firmwarePanel->hide();
    m_tab.serialOpenCloseBitBtn->setEnabled(true);
    // The button's handler also serves for opening, so it is called only while a port is open.
    if (m_tab.serialThread)
        m_tab.SerialOpenCloseBitBtnClick();
    if (m_tab.QuitAfterUpload)
        m_host.closeWindow();
}

void FirmwareUpload::NVKFWUpdateCancelBitBtnClick() {
    if (m_tab.uploadThread) {
        // Only asks the thread to stop; the tidying follows when its end arrives in ended().
        m_tab.uploadThread->requestStop();
        return;
    }
    // After a timeout no thread is left to report an end, so Cancel finishes the upload itself.
    if (m_timedOut) {
        m_tab.uploadExitStatus = 1;
        finish();
    }
}

void FirmwareUpload::NVKFWUpdateTryAgainBitBtnClick() {
    if (!m_timedOut || !m_tab.serialThread)
        return;
    // Opened afresh because the previous file went with the thread that ended. If it fails, the
    // timeout state stays and the user can try again.
    std::unique_ptr<QFile> file = openFile(nvkfwUpdateFileLabel->text());
    if (!file)
        return;
    m_tab.nvkfwUpdateTryAgainBitBtn->setEnabled(false);
    startThread(std::move(file));
}

void FirmwareUpload::portClosing() {
    // An ordinary close, with no upload running or timed out, needs nothing from here.
    if (!m_tab.uploadThread && !m_timedOut)
        return;
    if (m_tab.uploadThread) {
        // The upload ends before the port goes: it writes through the port thread.
        m_tab.uploadThread->stopAndJoin();
        m_tab.uploadThread.reset();
        platform::messageBox(m_host.hostWindow(),
                             QStringLiteral("Serial port was closed. File not send"),
                             QStringLiteral("Xmodem "), platform::BoxKind::Error);
    }
    // The tidying is done here and not through finish(), which would press the port's button while
    // the port is already closing.
    m_timedOut = false;
    m_tab.uploadExitStatus = 1;
    m_tab.serialRichEdit->setEnabled(true);
    m_tab.firmwarePanel->hide();
    m_tab.serialOpenCloseBitBtn->setEnabled(true);
}

} // namespace kestrum
