/*
 * Runs the serial page: it builds the controls, opens and closes the port, and moves bytes between
 * the pane, the port and a firmware upload. openPort starts a SerialPortThread and returns; the
 * outcome arrives later as messages that installMessageHandlers routes to the methods updating the
 * page. serialThread is the shared state, non-null from the start of an opening attempt until the
 * port has ended. Received bytes pass from the thread's ring through serialData to the pane and to
 * a running upload.
 */
#include "testterm/tabs/serial_tab.h"

#include "testterm/core/links/serial_port_thread.h"
#include "testterm/core/transfer/command_line.h"
#include "testterm/core/window_messages.h"
#include "testterm/pictures.h"
#include "testterm/tabs/firmware_upload.h"
#include "testterm/widgets/form_builders.h"
#include "testterm/widgets/mode_notice_dialog.h"

#include "platform/turn_budget.h"
#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <climits>

namespace kestrum {

namespace {
constexpr int kPortNameCount = 100;  // "COM1" to "COM100"
constexpr int kDefaultBaudIndex = 4; // 9600
} // namespace

// buildPage has to come first, because the steps after it store, fill and connect the controls it
// creates.
SerialTab::SerialTab(TabHost& host, QWidget* page) : Tab(host, page) {
    buildPage(page);
    storeControl(QStringLiteral("Serial_ComPortName"), ComPortNameComboBox);
    storeControl(QStringLiteral("Serial_ComPortBaud"), ComPortBaudComboBox);
    storeControl(QStringLiteral("Serial_ComPortParity"), ComPortParityComboBox);
    storeControl(QStringLiteral("Serial_ComPortHandshake"), ComPortHandshakeComboBox);
    storeControl(QStringLiteral("Serial_ComPortMode"), ComPortModeComboBox);
    storeControl(QStringLiteral("Serial_ComPortDataSize"), ComPortDataSizeComboBox);
    storeSendLines(QStringLiteral("Serial"));
    installMessageHandlers();
    showPortDevice();
    firmware = std::make_unique<FirmwareUpload>(*this, host);

    QObject::connect(serialOpenCloseBitBtn, &QPushButton::clicked, page,
                     [this] { SerialOpenCloseBitBtnClick(); });
    // Only the user's choice runs the mode: the settings load sets the box quietly.
    QObject::connect(ComPortModeComboBox, &QComboBox::activated, page,
                     [this] { ComPortModeComboBoxChange(); });
    QObject::connect(dtrCheck, &QCheckBox::clicked, page, [this] { DTRCheckClick(); });
    QObject::connect(ComPortNameComboBox, &QComboBox::editTextChanged, page,
                     [this] { showPortDevice(); });
    QObject::connect(rtsCheck, &QCheckBox::clicked, page, [this] { RTSCheckClick(); });
    // This is already true while the port is still opening, because the thread object exists
    // before UM_SERIAL_OPENED arrives.
    connection.isOpen = [this] { return serialThread != nullptr; };
    // The result can be ignored here: when the transmit buffer is full, WriteSerial has already
    // put an error line in the pane.
    connection.transmit = [this](const QByteArray& bytes) { WriteSerial(bytes); };
    paneSend = [this](QByteArrayView bytes) { WriteSerial(bytes); };
    fileCommands[0] = [this] { sendFileClick(); };
    fileCommands[1] = [this] { SendAgainToSerial(); };
    fileCommands[2] = [this] { abortSendFile(); };
    chooseSendFile = [this] { return chooseFileToSend(this->host().hostWindow()); };
}

void SerialTab::sendFileClick() {
    // chooseSendFile can be replaced from outside and may be empty, so it is checked together with
    // the port and the pane.
    if (!serialThread || !pane() || !chooseSendFile)
        return;
    const QString path = chooseSendFile();
    if (path.isEmpty())
        return;
    // The path is kept in the pane, where SendAgainToSerial reads it, so the same file can be sent
    // again without asking. A cancelled choice returns earlier and leaves the previous name in
    // place.
    pane()->SendFileName = path;
    SendAgainToSerial();
}

// One file goes at a time: while a file send is running, a further request is ignored without a
// message.
void SerialTab::SendAgainToSerial() {
    TTerminal* terminal = pane();
    if (!serialThread || !terminal || terminal->SendFileName.isEmpty() ||
        serialThread->fileSendRunning())
        return;
    constexpr int kBlockSize = 1024;
    // A null reader ends the command before the progress panel appears or the port thread is
    // involved.
    auto reader = openPaneSendFile(*terminal, kBlockSize, host().hostWindow());
    if (!reader)
        return;
    // The size is kept because the reader is given away below, and serialSendProgress needs it as
    // the total for each progress message.
    serialSendFileSize = reader->fileSize();
    serialSendFilePanel->setToolTip(terminal->SendFileName);
    serialSendFilePanel->showProgress(0, serialSendFileSize);
    serialSendFilePanel->show();
    // The first block is read while this method still owns the reader. The next line moves the
    // reader into the pump and the pump to the port thread, so the reader must not be used here
    // afterwards.
    reader->readBlock();
    serialThread->startFileSend(std::make_unique<FileChunkPump>(std::move(reader)));
}

// Works without an open port as well: then it only hides the panel and clears the size.
void SerialTab::abortSendFile() {
    serialSendFilePanel->hide();
    if (serialThread)
        serialThread->abortFileSend();
    // -1 stands for no known total, which serialSendProgress checks for.
    serialSendFileSize = -1;
}

// "COM1" to "COM100", then the serial devices present on this machine; the drop-down
// list shows beside each name the device it opens, and the box's tool tip names the
// device of what it shows. Every fill keeps what the box shows (the stored name, or the
// user's).
void SerialTab::fillPortNames(const QList<PresentSerialPort>& present) {
    // A list that arrives after the window began to close has nobody to show it to.
    if (m_closing)
        return;
    // This must be read first, because emptying or replacing the model below can change the text
    // of the box.
    const QString shown = ComPortNameComboBox->currentText();
    const QList<SerialPortEntry> entries =
        serialPortEntries(kPortNameCount, present, storedPortMappings());
    // The box keeps one model and one list for its whole life; a later fill changes their
    // rows. Giving the box a new model and list would delete the old ones at whatever
    // moment the device search ends, also while the window closes, under the objects an
    // accessibility client has been told of.
    auto* model = qobject_cast<QStandardItemModel*>(ComPortNameComboBox->model());
    auto* view = qobject_cast<QTreeView*>(ComPortNameComboBox->view());
    // A QComboBox begins with a QStandardItemModel of its own, so the model alone does not tell
    // whether this method has run before. The object name of the view does.
    const bool fresh = !model || model->parent() != ComPortNameComboBox || !view ||
                       view->objectName() != QLatin1String("ComPortNameList");
    if (fresh) {
        model = new QStandardItemModel(0, 2, ComPortNameComboBox);
        view = new QTreeView(ComPortNameComboBox);
        view->setObjectName(QStringLiteral("ComPortNameList"));
        view->setHeaderHidden(true);
        view->setRootIsDecorated(false);
        view->setItemsExpandable(false);
        view->setAllColumnsShowFocus(true);
        view->setUniformRowHeights(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
    } else {
        // Only the rows go; the two columns, the view and its settings stay for the refill.
        model->removeRows(0, model->rowCount());
    }
    for (const SerialPortEntry& entry : entries) {
        const QString tip = portTip(entry.device, entry.description);
        auto* name = new QStandardItem(entry.name);
        auto* device = new QStandardItem(
            entry.description.isEmpty() ? entry.device
                                        : entry.device + QStringLiteral("  ") + entry.description);
        for (QStandardItem* item : {name, device}) {
            item->setToolTip(tip);
            // Assistive tools read this role, so they get the same text as the tool tip.
            item->setData(tip, Qt::AccessibleDescriptionRole);
            item->setEditable(false);
        }
        model->appendRow({name, device});
    }
    if (fresh) {
        ComPortNameComboBox->setModel(model);
        ComPortNameComboBox->setView(view);
        // Choosing a row puts column 0, the port name, into the box; the device column is only for
        // reading in the list.
        ComPortNameComboBox->setModelColumn(0);
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->header()->setStretchLastSection(true);
    }
    // The list is as wide as its two columns, whatever the box's width.
    const QAbstractItemView* columns = view;
    // The column hints are asked through the base class because QTreeView makes sizeHintForColumn
    // protected. With columns of 60 and 200, a scroll bar of 17 and a frame of 1, the width is 60
    // + 200 + 17 + 4 + 16 = 297.
    view->setMinimumWidth(columns->sizeHintForColumn(0) + columns->sizeHintForColumn(1) +
                          view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          4 * view->frameWidth() + 16);
    // Taking the model (or new rows) chose an entry: the box shows again what it showed.
    const QSignalBlocker quiet(ComPortNameComboBox);
    // Index -1 goes first because it clears the text that the next line restores. The blocker
    // holds back editTextChanged, which is why showPortDevice is called directly at the end.
    ComPortNameComboBox->setCurrentIndex(-1);
    ComPortNameComboBox->setEditText(shown);
    showPortDevice();
}

// An empty device means that there is nothing to open, so the tip asks for a name instead. Device
// /dev/ttyUSB0 with the description USB Serial gives "Opens /dev/ttyUSB0 (USB Serial)".
QString SerialTab::portTip(const QString& device, const QString& description) {
    if (device.isEmpty())
        return QStringLiteral("Type a port name (COM1, ttyUSB0) or a device path");
    QString tip = QStringLiteral("Opens ") + device;
    if (!description.isEmpty())
        tip += QStringLiteral(" (") + description + u')';
    return tip;
}

// If COM1 resolves to /dev/ttyS0, the tip reads "COM1: Opens /dev/ttyS0". A typed path that
// resolves to itself is not repeated and reads only "Opens" and the path.
void SerialTab::showPortDevice() {
    const QString text = ComPortNameComboBox->currentText();
    const QString device = resolveSerialPortPath(text, storedPortMapping);
    QString tip = portTip(device, QString());
    // A path that is longer than the box can show is read whole from the tip.
    if (!device.isEmpty() && device != text.trimmed())
        tip = text.trimmed() + QStringLiteral(": ") + tip;
    ComPortNameComboBox->setToolTip(tip);
    ComPortNameComboBox->setAccessibleDescription(tip);
}

// The upload ends before the connection it runs over. close also sets m_closing, so a port list
// that still reaches the window thread changes nothing.
SerialTab::~SerialTab() {
    close(CloseStep::Transfers);
    close(CloseStep::Connections);
    if (m_portFinder.joinable())
        m_portFinder.join(); // what it posts goes with the box
}

void SerialTab::pageShown() {
    // The thread stays joinable after its search has ended, since only the destructor joins it.
    // The list is therefore made once, however often the page is shown.
    if (m_portFinder.joinable())
        return;
    // The list is made when the page is first shown, not while the window opens: before
    // the page paints, with the names at once and the devices once they are known.
    fillPortNames({});
    findPresentPorts();
}

void SerialTab::findPresentPorts() {
    QPointer<QComboBox> box = ComPortNameComboBox;
    // The thread changes no control itself. It collects the ports into a local list, and the
    // queued call takes a copy of that list, which outlives the thread.
    m_portFinder = std::thread([this, box] {
        QList<PresentSerialPort> present;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            present.append({info.systemLocation(), info.description()});
        // Runs on the window thread, unless the box is gone by then; the destructor waits
        // for this thread, so the box still exists while it posts.
        QMetaObject::invokeMethod(
            box.data(), [this, present] { fillPortNames(present); }, Qt::QueuedConnection);
    });
}

// The rows of the page grid are: 0 settings, 1 line controls and lamps, 2 caption, 3 data window
// with the firmware panel, 4 Send group, 5 file progress, 7 log. Row 3 gets the stretch, so extra
// height goes to the received data.
void SerialTab::buildPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    auto* settings = new QGroupBox(QStringLiteral(" Serial port "), page);
    auto* form = new QGridLayout(settings);
    // The list starts empty; pageShown fills it.
    ComPortNameComboBox = makeList(settings, QStringLiteral("ComPortNameComboBox"), {}, -1, true);
    // The line settings are worked out from the positions in these lists, and the mode presets set
    // the boxes by position too. Inserting or reordering an entry in the baud, data size, parity
    // or handshake list therefore changes what the existing indexes mean.
    ComPortBaudComboBox = makeList(settings, QStringLiteral("ComPortBaudComboBox"),
                                   {"600", "1200", "2400", "4800", "9600", "14400", "19200",
                                    "38400", "56000", "57600", "115200"},
                                   kDefaultBaudIndex);
    ComPortDataSizeComboBox =
        makeList(settings, QStringLiteral("ComPortDataSizeComboBox"), {"7", "8"}, 1);
    ComPortParityComboBox = makeList(settings, QStringLiteral("ComPortParityComboBox"),
                                     {"none", "even", "odd", "mark"}, 0);
    ComPortHandshakeComboBox = makeList(settings, QStringLiteral("ComPortHandshakeComboBox"),
                                        {"OFF", "RTS/CTS", "Xon/Xoff"}, 0);
    // The order has to match SerialMode, because ComPortModeComboBoxChange casts the index to it.
    ComPortModeComboBox = makeList(settings, QStringLiteral("ComPortModeComboBox"),
                                   {"Free", "Kelvane test", "Data", "Setup"}, 0);
    // The Name box has a row of its own, as wide as the group, so that a whole device path
    // (a pseudo-terminal's, a USB adapter's by-id link) can be read in it.
    const QStringList captions = {"Baud", "Parity", "Handshake", "Mode", "Name"};
    // Pairs with captions by index. Name has to stay last: the loop further down places indexes 0
    // to 3 side by side, while index 4 is laid out separately.
    QComboBox* const lists[5] = {ComPortBaudComboBox, ComPortParityComboBox,
                                 ComPortHandshakeComboBox, ComPortModeComboBox,
                                 ComPortNameComboBox};
    for (int i = 0; i < 5; ++i) {
        serialSettingLabels[i] =
            makeLabel(settings, captions[i], captions[i] + QStringLiteral("Label"));
        serialSettingLabels[i]->setBuddy(lists[i]);
        lists[i]->setAccessibleName(captions[i]);
    }
    serialSettingLabels[4]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addWidget(serialSettingLabels[4], 0, 0);
    form->addWidget(ComPortNameComboBox, 0, 1, 1, 5);
    // The width hint now comes from the 12 characters set below and not from the longest entry, so
    // a long device name cannot widen the page's least size.
    ComPortNameComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComPortNameComboBox->setMinimumContentsLength(12);
    for (int i = 0; i < 4; ++i) {
        form->addWidget(serialSettingLabels[i], 1, i + 1);
        form->addWidget(lists[i], 2, i + 1);
    }
    auto* dataSizeLabel = makeLabel(settings, QStringLiteral("Data size"));
    dataSizeLabel->setBuddy(ComPortDataSizeComboBox);
    ComPortDataSizeComboBox->setAccessibleName(QStringLiteral("Data size"));
    form->addWidget(dataSizeLabel, 1, 5);
    form->addWidget(ComPortDataSizeComboBox, 2, 5);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(2, 1);
    form->setColumnStretch(3, 1);
    form->setColumnStretch(4, 1);
    form->setColumnStretch(5, 1);
    serialOpenCloseBitBtn = makeButton(settings, QStringLiteral("SerialOpenCloseBitBtn"),
                                       QStringLiteral("Open"), openPicture());
    form->addWidget(serialOpenCloseBitBtn, 0, 6);
    grid->addWidget(settings, 0, 0, 1, -1);

    auto* lines = new QWidget(page);
    auto* lineLayout = new QHBoxLayout(lines);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    dtrCheck = makeCheck(lines, QStringLiteral("DTRCheck"), QStringLiteral("DTR"));
    rtsCheck = makeCheck(lines, QStringLiteral("RTSCheck"), QStringLiteral("RTS"));
    // Both boxes stay off until serialOpened turns them on, as there is no line to switch before
    // that.
    dtrCheck->setEnabled(false);
    rtsCheck->setEnabled(false);
    lineLayout->addWidget(dtrCheck);
    lineLayout->addWidget(rtsCheck);
    // The order must match the masks in modemStatus, which finds a lamp by the same index.
    static const char* const lampNames[4] = {"CTS", "DSR", "RI", "RLSD"};
    for (int i = 0; i < 4; ++i) {
        modemLamps[i] =
            makeLabel(lines, QString(), QString::fromLatin1(lampNames[i]) + QStringLiteral("Lamp"));
        modemLamps[i]->setPixmap(lampPicture(false));
        // The property remembers what the lamp shows, so that modemStatus can tell whether the
        // picture has to change.
        modemLamps[i]->setProperty("lit", false);
        lineLayout->addWidget(modemLamps[i]);
        lineLayout->addWidget(makeLabel(lines, QString::fromLatin1(lampNames[i])));
    }
    lineLayout->addStretch(1);
    nvkfwUpdateButton =
        makeButton(lines, QStringLiteral("NVKFWUpdateButton"), QStringLiteral("FW update"));
    lineLayout->addWidget(nvkfwUpdateButton);
    grid->addWidget(lines, 1, 0, 1, -1);

    serialRichEdit = makeWindow(page, QStringLiteral("SerialRichEdit"), false);
    auto* windowLabel = makeLabel(page, QStringLiteral("Received/Sent data"));
    windowLabel->setBuddy(serialRichEdit);
    serialRichEdit->setAccessibleName(windowLabel->text());
    grid->addWidget(windowLabel, 2, 0);
    // The firmware panel takes its room from the window above it, so the Send group and
    // its buttons stay where they are while an upload runs.
    auto* paneColumn = new QVBoxLayout;
    paneColumn->addWidget(serialRichEdit, 1);
    firmwarePanel = new QWidget(page);
    firmwarePanel->setObjectName(QStringLiteral("NVKFWUpdatePanel"));
    firmwarePanel->hide();
    paneColumn->addWidget(firmwarePanel);
    grid->addLayout(paneColumn, 3, 0, 1, -1);
    grid->setRowStretch(3, 1);
    m_send = makeSendGroup(page, grid, 4, QStringLiteral("Serial"), 3);
    serialSendFilePanel = makeProgressPanel(page, grid, 5, QStringLiteral("SerialSendFilePanel"),
                                            QStringLiteral("Sending file:"));
    nvkfwUpdateTryAgainBitBtn = makeButton(
        firmwarePanel, QStringLiteral("NVKFWUpdateTryAgainBitBtn"), QStringLiteral("Try again"));
    nvkfwUpdateTryAgainBitBtn->setEnabled(false);
    log = makeLogPanel(page, grid, 7, QStringLiteral("Serial"));
    setPaneWindows(serialRichEdit, serialRichEdit, log);
}

void SerialTab::configurePane(TTerminalConfig& config) {
    Tab::configurePane(config);
    config.onSendFile = forwardTo(fileCommands[0]);
    config.onSendFileAgain = forwardTo(fileCommands[1]);
    config.onAbort = forwardTo(fileCommands[2]);
    // This class never fills slot 3. wireNetworkTabs does, and PageSet runs that only after build
    // has made the pane.
    config.onTestFileGenerator = forwardTo(fileCommands[3]);
}

// Each step ends one thread: Transfers the upload, Connections the port. A step whose thread is
// already gone does nothing more, so the destructor can repeat steps the window has taken.
// m_closing is not set back, which keeps fillPortNames off from here on.
void SerialTab::close(CloseStep step) {
    m_closing = true;
    WorkerThread* thread = nullptr;
    if (step == CloseStep::Transfers)
        thread = uploadThread.get();
    else if (step == CloseStep::Connections)
        thread = serialThread.get();
    // The thread has to be stopped and joined before its object is destroyed below.
    if (thread)
        thread->stopAndJoin();
    if (step == CloseStep::Transfers)
        uploadThread.reset();
    else if (step == CloseStep::Connections)
        serialThread.reset();
}

// A message can arrive after the thread that posted it has gone, so the handlers that use
// serialThread test it first.
void SerialTab::installMessageHandlers() {
    MessageDispatcher& m = host().messages();
    m.setHandler(UM_SERIAL_DATA, [this](std::uintptr_t) { serialData(); });
    m.setHandler(UM_SERIAL_OPEN_FAILED, [this](std::uintptr_t) { serialOpenFailed(); });
    m.setHandler(UM_SERIAL_OPENED, [this](std::uintptr_t) { serialOpened(); });
    m.setHandler(UM_SERIAL_LOST, [this](std::uintptr_t) { serialLost(); });
    m.setHandler(UM_MODEM_STATUS, [this](std::uintptr_t bits) { modemStatus(bits); });
    m.setHandler(UM_SERIAL_SEND_PROGRESS,
                 [this](std::uintptr_t sent) { serialSendProgress(sent); });
    // The panel goes away whatever the outcome; only a read error also brings up a box. The panel
    // is hidden first, so it does not stand there while the box waits for the user.
    m.setHandler(UM_SERIAL_SEND_DONE, [this](std::uintptr_t how) {
        serialSendFilePanel->hide();
        serialSendFileSize = -1;
        if (how == SerialSendReadError)
            platform::messageBox(host().hostWindow(),
                                 QStringLiteral("Can't read file. File not sent"),
                                 QStringLiteral("Send file"), platform::BoxKind::Error);
    });
    m.setHandler(UM_XMODEM_END, [this](std::uintptr_t how) { xmodemEnd(how); });
    m.setHandler(UM_XMODEM_PROGRESS, [this](std::uintptr_t sent) { xmodemProgress(sent); });
    m.setHandler(UM_SERIAL_TRANSMIT_LOST, [this](std::uintptr_t bytes) { transmitLost(bytes); });
    m.setHandler(UM_SERIAL_LINE_ERROR, [this](std::uintptr_t which) { lineError(which); });
}

// The values are given by position: baud, parity, handshake, data size. The page shows these boxes
// in another order, so follow the struct when changing this.
SerialLineIndexes SerialTab::lineIndexes() const {
    return {ComPortBaudComboBox->currentIndex(), ComPortParityComboBox->currentIndex(),
            ComPortHandshakeComboBox->currentIndex(), ComPortDataSizeComboBox->currentIndex()};
}

// Without a pane the line is dropped.
void SerialTab::paneError(const QString& text) {
    if (TTerminal* terminal = pane())
        terminal->AddErrorLine(text);
}

// False has two meanings: no port, which passes silently, or a full transmit buffer, which is
// reported in the pane with the whole block counted as unsent.
bool SerialTab::WriteSerial(QByteArrayView bytes) {
    if (!serialThread)
        return false;
    if (serialThread->writeSerial(bytes))
        return true;
    paneError(QStringLiteral("Transmit buffer full: %1 bytes not sent").arg(bytes.size()));
    return false;
}

void SerialTab::SerialOpenCloseBitBtnClick() {
    // A click during an opening attempt takes the closing branch too, since the thread object is
    // there already.
    if (serialThread)
        closePort();
    else
        openPort(ComPortNameComboBox->currentText(), lineSettingsFromIndexes(lineIndexes()));
}

bool SerialTab::ReadCommandLine(const std::function<void()>& selectTab) {
    const UploadCommandLine line = parseUploadCommandLine(commandLineArguments);
    if (!line.startsUpload()) {
        // Without an upload to run there is no end to wait for, so a quit request is cleared.
        QuitAfterUpload = false;
        return false;
    }
    // This is set before the upload starts, so that it is in place whenever the upload ends.
    QuitAfterUpload = line.quitAfterUpload;
    // The callback may be empty; it runs only when the arguments really ask for an upload.
    if (selectTab)
        selectTab();
    return firmware->StartFirmwareUpdate(line.firmwareFile, line.portName);
}

// Returns before the port is open; serialOpened or serialOpenFailed completes the work. A name
// that resolves to nothing still goes to the thread as an empty path, and serialPortName then
// keeps the typed text for the pane's lines.
void SerialTab::openPort(const QString& name, const SerialLineSettings& line) {
    const QString path = resolveSerialPortPath(name, storedPortMapping);
    // The pane lines name the device actually opened.
    serialPortName = path.isEmpty() ? name : path;
    SerialOpenRequest request;
    request.path = path;
    request.line = line;
    // The boxes are read here on the window thread, and their states travel to the port thread
    // inside the request.
    request.dtr = dtrCheck->isChecked();
    request.rts = rtsCheck->isChecked();
    // With hardware handshake RTS is driven by the flow control, so a box for setting it by hand
    // would have no use.
    rtsCheck->setVisible(line.flowControl != QSerialPort::HardwareControl);
    serialThread = std::make_unique<SerialPortThread>(host().hostWindow(), request);
    serialThread->start();
    serialRichEdit->setFocus(Qt::OtherFocusReason);
}

void SerialTab::closePort() {
    endPort();
    if (TTerminal* terminal = pane())
        terminal->AddMessageLine(QStringLiteral("Serial port ") + serialPortName +
                                 QStringLiteral(" closed"));
    showPortClosed();
}

// The device went away under the open port: what it sent before is shown, then the
// port closes as if the user had closed it, with a red line that says why.
void SerialTab::serialLost() {
    if (!serialThread || !serialThread->deviceLost())
        return; // a message of a thread the user has closed already
    // One serialData call may stop early when the turn's reading time is spent, so it is repeated
    // until the ring is empty. This has to happen before endPort, which destroys the ring along
    // with the thread.
    while (serialThread->receiveRing().hasUnread())
        serialData();
    endPort();
    paneError(QStringLiteral("Serial port ") + serialPortName +
              QStringLiteral(" closed: the device went away"));
    showPortClosed();
}

// serialThread must not be null here. A file send is aborted first, then the upload is told while
// the port thread still exists, and only then is the thread joined and destroyed.
void SerialTab::endPort() {
    QWidget* window = host().hostWindow();
    if (serialThread->abortFileSend()) {
        serialSendFilePanel->hide();
        serialSendFileSize = -1;
        platform::messageBox(window, QStringLiteral("Serial port was closed. File not send"),
                             QStringLiteral("Send file"), platform::BoxKind::Error);
    }
    firmware->portClosing();
    serialThread->stopAndJoin();
    serialThread.reset();
}

void SerialTab::showPortClosed() {
    // No further modem messages come from a closed port, so zero bits put the lamps out here.
    modemStatus(0);
    setSettingsEnabled(true);
    rtsCheck->setEnabled(false);
    dtrCheck->setEnabled(false);
    m_send->setSendEnabled(false);
    serialOpenCloseBitBtn->setText(QStringLiteral("Open"));
    serialOpenCloseBitBtn->setIcon(openPicture());
}

void SerialTab::ComPortModeComboBoxChange() {
    // The bound keeps the cast inside the enum: an index of -1, when nothing is chosen, becomes 0,
    // which is Free.
    const auto mode = static_cast<SerialMode>(qBound(0, ComPortModeComboBox->currentIndex(), 3));
    const SerialModeOutcome outcome = m_presets.choose(mode, lineIndexes());
    ComPortBaudComboBox->setCurrentIndex(outcome.indexes.baud);
    ComPortParityComboBox->setCurrentIndex(outcome.indexes.parity);
    ComPortHandshakeComboBox->setCurrentIndex(outcome.indexes.handshake);
    ComPortDataSizeComboBox->setCurrentIndex(outcome.indexes.dataSize);
    // An empty value leaves the box as the user set it. setChecked does not emit clicked, so
    // DTRCheckClick does not run, and the new state is posted to the port further down.
    if (outcome.dtr)
        dtrCheck->setChecked(*outcome.dtr);
    // Kept in a member because the port may open later, and serialOpened then needs to know
    // whether to enable the box.
    m_dtrLockedByMode = !outcome.dtrEnabled;
    // The box is usable only while the port is open and the mode leaves DTR to the user.
    dtrCheck->setEnabled(serialThread && !m_dtrLockedByMode);
    if (serialThread)
        serialThread->postCommand(UM_SERIAL_SET_DTR, dtrCheck->isChecked());
    // The dialog comes last, so the new settings are already in force while it waits. Once the
    // user has asked not to see it again, later choices pass without it.
    if (outcome.notice && !m_noticeSuppressed) {
        TTMessageForm notice(host().hostWindow());
        host().runDialog(notice);
        m_noticeSuppressed = notice.dontShowAgain();
    }
}

// The line is switched by a command to the port thread. With the port closed nothing is posted,
// and openPort reads the box when it builds its request.
void SerialTab::DTRCheckClick() {
    if (serialThread)
        serialThread->postCommand(UM_SERIAL_SET_DTR, dtrCheck->isChecked());
}

void SerialTab::RTSCheckClick() {
    if (serialThread)
        serialThread->postCommand(UM_SERIAL_SET_RTS, rtsCheck->isChecked());
}

void SerialTab::transmitLost(std::uintptr_t bytes) {
    paneError(QStringLiteral("Serial port did not take %1 bytes in time; they were not sent")
                  .arg(qulonglong(bytes)));
}

// Only names the refused setting in the pane; the port is not closed here. A baud refusal with
// 56000 in the box ends in "refused the baud rate 56000".
void SerialTab::lineError(std::uintptr_t which) {
    QString setting;
    switch (which) {
    case SerialBaudRateRefused:
        setting = QStringLiteral("the baud rate ") + ComPortBaudComboBox->currentText();
        break;
    case SerialDataBitsRefused:
        setting = QStringLiteral("the data size ") + ComPortDataSizeComboBox->currentText();
        break;
    case SerialParityRefused:
        setting = QStringLiteral("the parity ") + ComPortParityComboBox->currentText();
        break;
    case SerialStopBitsRefused:
        // The page has no box for stop bits, so the text is fixed.
        setting = QStringLiteral("one stop bit");
        break;
    case SerialFlowControlRefused:
        setting = QStringLiteral("the handshake ") + ComPortHandshakeComboBox->currentText();
        break;
    default:
        // A code without a case of its own still gets a line in the pane.
        setting = QStringLiteral("a line setting");
        break;
    }
    paneError(QStringLiteral("Serial port ") + serialPortName + QStringLiteral(" refused ") +
              setting);
}

void SerialTab::setSettingsEnabled(bool enabled) {
    for (QLabel* label : serialSettingLabels)
        label->setEnabled(enabled);
    for (QComboBox* list : {ComPortNameComboBox, ComPortBaudComboBox, ComPortParityComboBox,
                            ComPortHandshakeComboBox, ComPortModeComboBox, ComPortDataSizeComboBox})
        list->setEnabled(enabled);
    // The upload opens the port itself, so its button is usable only while the settings are, that
    // is with the port closed.
    nvkfwUpdateButton->setEnabled(enabled);
}

void SerialTab::serialData() {
    if (!serialThread)
        return;
    // What the thread refills while the window shows a ring's worth is taken in the same
    // turn, as long as the turn's reading time lasts.
    platform::TurnBudget& budget = platform::TurnBudget::instance();
    // The body runs once even if the reading time is already spent, so each call takes something
    // when there is something to take; serialLost counts on this to empty the ring. serialThread
    // is tested again before each repeat.
    do {
        qint64 dropped = 0;
        const QByteArray bytes = serialThread->receiveRing().takeNew(&dropped);
        // The loss is reported before the bytes of the same call are shown, so the error line
        // stands ahead of them in the pane.
        if (dropped > 0)
            paneError(QStringLiteral("Receive buffer overrun: %1 bytes lost").arg(dropped));
        // An earlier call may have taken the bytes this message announced, so an empty ring is
        // normal.
        if (bytes.isEmpty())
            return;
        if (TTerminal* terminal = pane())
            terminal->ShowReceived(bytes);
        // The upload gets the same bytes as the pane, which is how the device's answers reach it.
        if (uploadThread)
            uploadThread->received().deliver(bytes);
    } while (serialThread && serialThread->receiveRing().hasUnread() && !budget.spent());
}

void SerialTab::serialOpenFailed() {
    // A failed attempt leaves its thread object behind. If it were kept, isOpen would stay true
    // and the next click would close instead of open.
    if (serialThread) {
        serialThread->stopAndJoin();
        serialThread.reset();
    }
    if (TTerminal* terminal = pane())
        terminal->AddErrorLine(QStringLiteral("Serial port ") + serialPortName +
                               QStringLiteral(" opening error"));
    setSettingsEnabled(true);
    modemStatus(0);
    serialOpenCloseBitBtn->setText(QStringLiteral("Open"));
    serialOpenCloseBitBtn->setIcon(openPicture());
    // The upload is told last, when the page is back in its closed state and the thread is gone.
    firmware->portOpenFailed();
}

void SerialTab::serialOpened() {
    if (TTerminal* terminal = pane())
        terminal->AddMessageLine(QStringLiteral("Serial port ") + serialPortName +
                                 QStringLiteral(" opened"));
    if (serialOpenCloseBitBtn->isEnabled()) {
        m_send->setSendEnabled(true);
    }
    setSettingsEnabled(false);
    // A mode that sets DTR itself keeps the box off even while the port is open.
    dtrCheck->setEnabled(!m_dtrLockedByMode);
    rtsCheck->setEnabled(true);
    serialOpenCloseBitBtn->setText(QStringLiteral("Close"));
    serialOpenCloseBitBtn->setIcon(closePicture());
    // An upload that waited for the port goes on from here, so the page is brought to its open
    // state first.
    firmware->portOpened();
}

// Each lamp tests its own mask: ModemCts and ModemRi together light lamps 0 and 2 and put out the
// other two. A lamp that already shows the right state is skipped, so its picture is not set
// again.
void SerialTab::modemStatus(std::uintptr_t bits) {
    const std::uintptr_t masks[4] = {ModemCts, ModemDsr, ModemRi, ModemRlsd};
    for (int i = 0; i < 4; ++i) {
        const bool lit = (bits & masks[i]) != 0;
        if (modemLamps[i]->property("lit").toBool() == lit)
            continue;
        modemLamps[i]->setProperty("lit", lit);
        modemLamps[i]->setPixmap(lampPicture(lit));
    }
}

void SerialTab::serialSendProgress(std::uintptr_t sent) {
    // Stands in as the total when no size is known, limited to INT_MAX. With size 4096 and 1024
    // sent the panel gets 1024 of 4096; with size -1 it gets 1024 of 1024.
    const qint64 shown = qint64(qMin<std::uintptr_t>(sent, INT_MAX));
    serialSendFilePanel->showProgress(sent, serialSendFileSize >= 0 ? serialSendFileSize : shown);
}

// The result code is handed on untouched; FirmwareUpload decides what it means for the user.
void SerialTab::xmodemEnd(std::uintptr_t how) {
    firmware->ended(how);
}

void SerialTab::xmodemProgress(std::uintptr_t sent) {
    firmware->progress(sent);
}

} // namespace kestrum
