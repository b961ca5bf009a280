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

QString instructions(const QString& portPath) {
    const QString first = portPath.isEmpty() ? kConnectLine : kConnectLine + u' ' + portPath;
    return QStringList{first, QStringLiteral("- Switch OFF power supply"),
                       QStringLiteral("- Switch SETUP = ON (DIP1=ON)"),
                       QStringLiteral("- Switch ON power supply")}
        .join(u'\n');
}

} // namespace

QString uploadFailureText(std::uintptr_t result) {
    switch (static_cast<XmodemResult>(result)) {
    case XmodemResult::RefusedByDevice:
        return QStringLiteral("The device cancelled the upload. Firmware not updated.");
    case XmodemResult::FileReadFailed:
        return QStringLiteral("The firmware file could not be read. Firmware not updated.");
    case XmodemResult::TooManyRetries:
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
    buildPanel();
    QWidget* panel = tab.FirmwarePanel.panel;
    QObject::connect(tab.NVKFWUpdateButton, &QPushButton::clicked, panel,
                     [this] { NVKFWUpdateButtonClick(); });
    QObject::connect(NVKFWUpdateCancelBitBtn, &QPushButton::clicked, panel,
                     [this] { NVKFWUpdateCancelBitBtnClick(); });
    QObject::connect(tab.NVKFWUpdateTryAgainBitBtn, &QPushButton::clicked, panel,
                     [this] { NVKFWUpdateTryAgainBitBtnClick(); });
    ChooseFirmwareFile = [this] {
        return QFileDialog::getOpenFileName(
            m_host.hostWindow(), QString(), QString(),
            QStringLiteral("Norvik firmware file (*.NVK *.nvk);;All files (*)"));
    };
}

FirmwareUpload::~FirmwareUpload() = default;

// The panel reads top to bottom in the window's width: the file, the instructions for
// the device wrapped into as many lines as they need, then the progress with the buttons.
void FirmwareUpload::buildPanel() {
    QWidget* panel = m_tab.FirmwarePanel.panel;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Firmware update:"), panel));
    NVKFWUpdateFileLabel = new PathLabel(panel);
    NVKFWUpdateFileLabel->setObjectName(QStringLiteral("NVKFWUpdateFileLabel"));
    fileRow->addWidget(NVKFWUpdateFileLabel, 1);
    column->addLayout(fileRow);

    NVKFWUpdateMemo = new QLabel(instructions(QString()), panel);
    NVKFWUpdateMemo->setObjectName(QStringLiteral("NVKFWUpdateMemo"));
    NVKFWUpdateMemo->setTextFormat(Qt::PlainText);
    NVKFWUpdateMemo->setWordWrap(true);
    NVKFWUpdateMemo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    NVKFWUpdateMemo->setFrameShape(QFrame::StyledPanel);
    NVKFWUpdateMemo->setMargin(4);
    NVKFWUpdateMemo->setAccessibleDescription(QStringLiteral("Firmware update instructions"));
    column->addWidget(NVKFWUpdateMemo);

    auto* progressRow = new QHBoxLayout;
    ProgressPanel& progress = m_tab.FirmwarePanel;
    progress.bar = new QProgressBar(panel);
    progress.bar->setObjectName(QStringLiteral("NVKFWUpdateProgressBar"));
    progress.bar->setTextVisible(false);
    progress.bar->setAccessibleName(QStringLiteral("Firmware update progress"));
    progressRow->addWidget(progress.bar, 1);
    progress.count = new QLabel(QStringLiteral("0/0"), panel);
    progress.count->setObjectName(QStringLiteral("NVKFWUpdateCountLabel"));
    progressRow->addWidget(progress.count);
    progressRow->addWidget(m_tab.NVKFWUpdateTryAgainBitBtn);
    NVKFWUpdateCancelBitBtn =
        makeButton(panel, QStringLiteral("NVKFWUpdateCancelBitBtn"), QStringLiteral("&Cancel"));
    progressRow->addWidget(NVKFWUpdateCancelBitBtn);
    column->addLayout(progressRow);
}

bool FirmwareUpload::active() const {
    return m_waitingForPort || m_tab.UploadThread || m_timedOut;
}

void FirmwareUpload::NVKFWUpdateButtonClick() {
    if (m_tab.SerialThread || active() || !ChooseFirmwareFile)
        return;
    const QString path = ChooseFirmwareFile();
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
    if (m_tab.SerialThread || active())
        return false;
    NVKFWUpdateFileLabel->setPath(path);
    std::unique_ptr<QFile> file = openFile(path);
    if (!file)
        return false;
    m_tab.SerialOpenCloseBitBtn->setEnabled(false);
    m_file = std::move(file);
    m_waitingForPort = true;
    SerialLineSettings line;
    line.baudRate = 115200;
    m_tab.openPort(portName.isEmpty() ? m_tab.ComPortNameComboBox->currentText() : portName, line);
    return true;
}

void FirmwareUpload::portOpened() {
    if (!m_waitingForPort)
        return;
    m_waitingForPort = false;
    NVKFWUpdateMemo->setText(instructions(m_tab.SerialPortName));
    m_tab.NVKFWUpdateTryAgainBitBtn->setEnabled(false);
    m_tab.SerialRichEdit->setEnabled(false);
    m_tab.FirmwarePanel.panel->show();
    startThread(std::move(m_file));
}

void FirmwareUpload::portOpenFailed() {
    if (!m_waitingForPort)
        return;
    m_waitingForPort = false;
    m_file.reset();
    m_tab.SerialOpenCloseBitBtn->setEnabled(true);
}

void FirmwareUpload::startThread(std::unique_ptr<QFile> file) {
    const qint64 size = file->size();
    m_fileSize = size;
    showProgress(m_tab.FirmwarePanel, 0, size);
    m_timedOut = false;
    m_tab.UploadThread =
        std::make_unique<XmodemThread>(m_host.hostWindow(), *m_tab.SerialThread, std::move(file));
    m_tab.UploadThread->start();
}

void FirmwareUpload::progress(std::uintptr_t sent) {
    if (m_tab.UploadThread)
        showProgress(m_tab.FirmwarePanel, sent, m_tab.UploadThread->fileSize());
}

void FirmwareUpload::ended(std::uintptr_t result) {
    // An end that comes after the port was closed under the upload has been dealt with.
    if (!m_tab.UploadThread)
        return;
    m_tab.UploadThread->stopAndJoin();
    m_tab.UploadThread.reset();
    if (static_cast<XmodemResult>(result) == XmodemResult::TimedOut) {
        m_timedOut = true;
        platform::messageBox(m_host.hostWindow(),
                             QStringLiteral("Timeout error. Firmware not updated."), kCaption,
                             platform::BoxKind::Error);
        m_tab.NVKFWUpdateTryAgainBitBtn->setEnabled(true);
        return;
    }
    const bool done = static_cast<XmodemResult>(result) == XmodemResult::Done;
    m_tab.UploadExitStatus = done ? 0 : 1;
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
    m_timedOut = false;
    m_tab.SerialRichEdit->setEnabled(true);
    m_tab.FirmwarePanel.panel->hide();
    m_tab.SerialOpenCloseBitBtn->setEnabled(true);
    if (m_tab.SerialThread)
        m_tab.SerialOpenCloseBitBtnClick();
    if (m_tab.QuitAfterUpload)
        m_host.closeWindow();
}

void FirmwareUpload::NVKFWUpdateCancelBitBtnClick() {
    if (m_tab.UploadThread) {
        m_tab.UploadThread->requestStop();
        return;
    }
    if (m_timedOut) {
        m_tab.UploadExitStatus = 1;
        finish();
    }
}

void FirmwareUpload::NVKFWUpdateTryAgainBitBtnClick() {
    if (!m_timedOut || !m_tab.SerialThread)
        return;
    std::unique_ptr<QFile> file = openFile(NVKFWUpdateFileLabel->text());
    if (!file)
        return;
    m_tab.NVKFWUpdateTryAgainBitBtn->setEnabled(false);
    startThread(std::move(file));
}

void FirmwareUpload::portClosing() {
    if (!m_tab.UploadThread && !m_timedOut)
        return;
    if (m_tab.UploadThread) {
        // The upload ends before the port goes: it writes through the port thread.
        m_tab.UploadThread->stopAndJoin();
        m_tab.UploadThread.reset();
        platform::messageBox(m_host.hostWindow(),
                             QStringLiteral("Serial port was closed. File not send"),
                             QStringLiteral("Xmodem "), platform::BoxKind::Error);
    }
    m_timedOut = false;
    m_tab.UploadExitStatus = 1;
    m_tab.SerialRichEdit->setEnabled(true);
    m_tab.FirmwarePanel.panel->hide();
    m_tab.SerialOpenCloseBitBtn->setEnabled(true);
}

} // namespace kestrum
