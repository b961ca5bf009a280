/*
 * Finds devices through the nvudps library, shows the chosen one's settings for editing and sends
 * changes back. Find clears the page and starts a search that SearchTimer polls; the records found
 * go into DeviceRecords, and a list item carries its record's index there. Choosing an item fills
 * the fields; Apply checks them into a copy of the record, sends it and polls with SetupTimer.
 * Apply and Restore lead to a fresh search through ResearchTimer, which first waits until the
 * library is idle. The remaining buttons pass the device's address to the web browser or the TCP
 * client.
 */
#include "testterm/tabs/udp_setup_tab.h"

#include "testterm/core/links/broadcast_file.h"
#include "testterm/core/links/icmp_echo.h"
#include "testterm/widgets/confirm_form.h"
#include "testterm/widgets/form_builders.h"

#include "platform/icmp_socket.h"
#include "platform/local_adapter.h"
#include "platform/widgets/message_box.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>

#include <cstring>

namespace kestrum {

namespace {

// Counted from startInitialSearch(), not from the construction of the tab.
constexpr int kInitialSearchDelayMs = 500;
// SearchTicks and SetupTicks are handed to their poll function once per tick of this length, so a
// change here also changes how long a search or a setup may take before it times out.
constexpr int kPollIntervalMs = 100;
// How often a follow-up search looks again whether the library is still busy.
constexpr int kIdleCheckMs = 100;
// The echo that tells whether a device outside the PC's network is reachable.
constexpr int kEchoTimeoutMs = 1000;
// With 2 tries of 1000 ms each, a device that stays silent can hold up the caller for about 2
// seconds, because the ping runs inside the button's click.
constexpr int kEchoTries = 2;
constexpr int kEchoDataSize = 32;
constexpr int kItemHeight = 13;

// The index into DeviceRecords, stored with the item because the list is sorted and an item's row
// therefore says nothing about its record.
constexpr int kDeviceIndexRole = Qt::UserRole;
constexpr int kIsNewRole = Qt::UserRole + 1;

// Devices seen for the first time are shaded light blue; the others have the window's
// colour. The current item gets a focus frame.
class DeviceItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the whole item itself, without the base class, so the style's selection background
    // never appears; the dotted frame is what marks a selected item. The painter is shared with
    // the other items, hence the save and restore around the pen and font changes.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const bool isNew = index.data(kIsNewRole).toBool();
        painter->fillRect(option.rect,
                          isNew ? QColor(0xE1, 0xEF, 0xFB) : option.palette.color(QPalette::Base));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
        if (option.state.testFlag(QStyle::State_Selected)) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
            // A one pixel outline covers one pixel more than its rectangle in each direction. For
            // an item 100 by 13 the rectangle becomes 99 by 12, and the frame ends on the item's
            // last column and row instead of spilling into the next item.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    // The width follows the text, the height is fixed. The list is set to uniform item sizes,
    // which relies on items not differing in height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

// Answers 0 when the device replied, 1 when no try got a reply and -1 when no ICMP socket can be
// opened at all. The first reply ends the loop, so a reachable device costs a single echo.
int defaultPing(quint32 address) {
    if (!platform::IcmpSocket::open(kPingTimeToLive))
        return -1;
    // The parentheses matter: this is the constructor taking a size and a fill character, giving
    // 32 bytes of 0xAA.
    const QByteArray data(kEchoDataSize, char(0xAA));
    CPing ping;
    for (int i = 0; i < kEchoTries; ++i) {
        if (ping.run(address, kEchoTimeoutMs, data))
            return 0;
    }
    return 1;
}

// Puts the caption in column 0 and the edit in column 1 of `row`. The callers number the rows
// themselves, so each row of a group may be given out once.
QLineEdit* addEdit(QWidget* parent, QGridLayout* grid, int row, const QString& caption,
                   const QString& name, const QString& hint = QString()) {
    QLineEdit* edit = makeEdit(parent, name, QString());
    edit->setToolTip(hint);
    grid->addWidget(makeLabel(parent, caption), row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QCheckBox* addCheck(QWidget* parent, QGridLayout* grid, int row, const QString& name,
                    const QString& caption, const QString& hint = QString()) {
    QCheckBox* box = makeCheck(parent, name, caption);
    box->setToolTip(hint);
    grid->addWidget(box, row, 0);
    return box;
}

} // namespace

// The order counts: the timers and the adapter labels need what buildPage() made. buildTimers()
// already starts SearchTimer, but its first tick needs the event loop, so the operations set after
// it are in place by then. They are replaceable functions, and their callers test them for being
// empty before the call.
UdpSetupTab::UdpSetupTab(TabHost& host, QWidget* page) : Tab(host, page) {
    buildPage(page);
    buildTimers(page);
    findDevicesOperation = [this] { BitBtn1Click(); };
    PingDevice = defaultPing;
    OpenInBrowser = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    showLocalAdapter();
}

// Widgets get `page` or a group box on it as parent, so Qt deletes them with the page. The
// connections use `page` as their context and end with it, while their lambdas capture `this`: the
// tab has to live as long as the page can still emit signals.
void UdpSetupTab::buildPage(QWidget* page) {
    auto* grid = new QGridLayout(page);

    StatusLabel =
        makeLabel(page, QStringLiteral("0 devices were found:"), QStringLiteral("StatusLabel"));
    grid->addWidget(StatusLabel, 0, 0);
    MACListBox = new QListWidget(page);
    MACListBox->setObjectName(QStringLiteral("MACListBox"));
    MACListBox->setAccessibleName(QStringLiteral("Devices"));
    MACListBox->setToolTip(QStringLiteral("Click for Read/Write parameters from/to this device"));
    // addItem() now places an item by its text, so rows and DeviceRecords indexes differ: the
    // third record found has index 2 even if its text sorts to row 0.
    MACListBox->setSortingEnabled(true);
    MACListBox->setUniformItemSizes(true);
    MACListBox->setItemDelegate(new DeviceItemDelegate(MACListBox));
    QFont listFont(QStringLiteral("Courier New"));
    listFont.setStyleHint(QFont::TypeWriter);
    listFont.setBold(true);
    MACListBox->setFont(listFont);
    grid->addWidget(MACListBox, 1, 0, 3, 1);

    findDevicesButton =
        makeButton(page, QStringLiteral("BitBtn1"), QStringLiteral("&Find devices"));
    findDevicesButton->setToolTip(QStringLiteral("Search for all devices on the network"));
    ApplyBitBtn = makeButton(page, QStringLiteral("ApplyBitBtn"), QStringLiteral("&Apply changes"));
    ApplyBitBtn->setToolTip(QStringLiteral("Write new configuration to the device"));
    RestoreBitBtn = makeButton(page, QStringLiteral("RestoreBitBtn"),
                               QStringLiteral("&Restore default values"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(findDevicesButton);
    buttons->addWidget(ApplyBitBtn);
    buttons->addWidget(RestoreBitBtn);
    grid->addLayout(buttons, 5, 0, 1, 2);

    auto* device = new QGridLayout;
    deviceTypeLabel =
        makeLabel(page, QStringLiteral("Unspecified device"), QStringLiteral("Label34"));
    firmwareLabel = makeLabel(page, QStringLiteral("Unknown"), QStringLiteral("Label36"));
    device->addWidget(makeLabel(page, QStringLiteral("Device type:")), 0, 0);
    device->addWidget(deviceTypeLabel, 0, 1);
    device->addWidget(makeLabel(page, QStringLiteral("FW version:")), 1, 0);
    device->addWidget(firmwareLabel, 1, 1);
    grid->addLayout(device, 0, 1, 1, 1);

    auto* required = new QGroupBox(QStringLiteral(" Required parameters "), page);
    auto* requiredGrid = new QGridLayout(required);
    NameLabel = makeLabel(required, QStringLiteral("Module name:"), QStringLiteral("NameLabel"));
    NameEdit = makeEdit(required, QStringLiteral("NameEdit"), QString());
    requiredGrid->addWidget(NameLabel, 0, 0);
    requiredGrid->addWidget(NameEdit, 0, 1);
    IPEdit =
        addEdit(required, requiredGrid, 1, QStringLiteral("Module IP"), QStringLiteral("IPEdit"));
    PortEdit =
        addEdit(required, requiredGrid, 2, QStringLiteral("Port"), QStringLiteral("PortEdit"));
    MaskEdit = addEdit(required, requiredGrid, 3, QStringLiteral("Module IP mask"),
                       QStringLiteral("MaskEdit"));
    gatewayEdit =
        addEdit(required, requiredGrid, 4, QStringLiteral("Gateway"), QStringLiteral("User1Edit"));
    grid->addWidget(required, 1, 1);

    auto* filter = new QGroupBox(QStringLiteral(" IP Filter "), page);
    auto* filterGrid = new QGridLayout(filter);
    filterAddressEdit = addEdit(
        filter, filterGrid, 0, QStringLiteral("IP Filter Address Range"),
        QStringLiteral("FWIPEdit"),
        QStringLiteral("IP address of a network or computer that is allowed to communicate with "
                       "the device. 0.0.0.0 accept all communication requests."));
    filterMaskEdit = addEdit(
        filter, filterGrid, 1, QStringLiteral("IP Filter MASK"), QStringLiteral("FWMaskEdit"),
        QStringLiteral("This mask restricts addresses that can communicate with the device. (IP "
                       "requesting access AND IP Filter MASK = IP Filter Address Range)"));
    grid->addWidget(filter, 2, 1);

    auto* settings = new QGroupBox(QStringLiteral(" Settings "), page);
    auto* settingsGrid = new QGridLayout(settings);
    teaCheckBox = addCheck(settings, settingsGrid, 0, QStringLiteral("CheckBox14"),
                           QStringLiteral("TCP TEA authorization"),
                           QStringLiteral("Enable Tiny Encryption Algorithm, used with defined KEY "
                                          "(Pasword) for the TCP Connection authorisation"));
    nvtCheckBox = addCheck(settings, settingsGrid, 1, QStringLiteral("CheckBox15"),
                           QStringLiteral("Enable NVT"),
                           QStringLiteral("Enable Network Virtual Terminal for remote command "
                                          "control with using FF prefix"));
    tcpSetupCheckBox = addCheck(settings, settingsGrid, 2, QStringLiteral("CheckBox26"),
                                QStringLiteral("Enable TCP setup"),
                                QStringLiteral("Enable TCP Setup remote configuration (TCP Server "
                                               "on the port 99)"));
    dhcpCheckBox = addCheck(settings, settingsGrid, 3, QStringLiteral("CheckBox9"),
                            QStringLiteral("Enable DHCP"));

    auto* local = new QGroupBox(QStringLiteral(" Your PC network settings "), page);
    auto* localGrid = new QGridLayout(local);
    LIPLabel = makeLabel(local, QStringLiteral("-"), QStringLiteral("LIPLabel"));
    LNetmaskLabel = makeLabel(local, QStringLiteral("-"), QStringLiteral("LNetmaskLabel"));
    LGatewayLabel = makeLabel(local, QStringLiteral("-"), QStringLiteral("LGatewayLabel"));
    localGrid->addWidget(makeLabel(local, QStringLiteral("IP:")), 0, 0);
    localGrid->addWidget(LIPLabel, 0, 1);
    localGrid->addWidget(makeLabel(local, QStringLiteral("MASK:")), 1, 0);
    localGrid->addWidget(LNetmaskLabel, 1, 1);
    localGrid->addWidget(makeLabel(local, QStringLiteral("GW:")), 2, 0);
    localGrid->addWidget(LGatewayLabel, 2, 1);
    // The two short groups side by side: the page fits a screen 720 pixels high.
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(settings, 1);
    settingsRow->addWidget(local, 1);
    grid->addLayout(settingsRow, 3, 1);

    TCPSetupBitBtn = makeButton(page, QStringLiteral("TCPSetupBitBtn"),
                                QStringLiteral("TCP &Setup configuration"));
    TCPSetupBitBtn->setToolTip(QStringLiteral(
        "Configure device's parameters via TCP Client Tab on the TCP Setup port 99"));
    TCPConnectionBitBtn = makeButton(page, QStringLiteral("TCPConnectionBitBtn"),
                                     QStringLiteral("&Connect with TCP Client"));
    TCPConnectionBitBtn->setToolTip(
        QStringLiteral("Open the TCP Client Tab with connection to defined TCP port. Mostly, it's "
                       "used as data connection"));
    OpenInWebBitBtn = makeButton(page, QStringLiteral("OpenInWebBitBtn"),
                                 QStringLiteral("Open in the WEB Browser"));
    OpenInWebBitBtn->setToolTip(
        QStringLiteral("Open device with IP address on specific port in the Web Browser"));
    auto* jumps = new QHBoxLayout;
    jumps->addWidget(TCPSetupBitBtn);
    jumps->addWidget(TCPConnectionBitBtn);
    jumps->addWidget(OpenInWebBitBtn);
    grid->addLayout(jumps, 6, 0, 1, 2);
    grid->setRowStretch(1, 1);

    // These act on a device, and none is chosen yet. MACListBoxClick() enables them again as far
    // as the device supports it; Find stays usable, being the way to get a device.
    for (QPushButton* button :
         {ApplyBitBtn, RestoreBitBtn, TCPSetupBitBtn, TCPConnectionBitBtn, OpenInWebBitBtn})
        button->setEnabled(false);

    // A search the user starts takes the focus to the list it fills; the searches the
    // timers start (at start and after a change was applied) leave the focus where the
    // user is typing.
    QObject::connect(findDevicesButton, &QPushButton::clicked, page, [this] {
        MACListBox->setFocus();
        if (findDevicesOperation)
            findDevicesOperation();
    });
    // This covers the keyboard, while itemClicked below covers a click on the row that is already
    // current, which reloads the fields and drops unsent edits. A click on another row runs
    // MACListBoxClick() twice, with the same result. Row -1 means that there is no current item.
    QObject::connect(MACListBox, &QListWidget::currentRowChanged, page, [this](int row) {
        if (row >= 0)
            MACListBoxClick();
    });
    QObject::connect(MACListBox, &QListWidget::itemClicked, page, [this] { MACListBoxClick(); });
    // toggled also fires when the program changes the box, not only on a user's click, so filling
    // in a record updates the dependent controls too.
    QObject::connect(dhcpCheckBox, &QCheckBox::toggled, page, [this] { CheckBox9Click(); });
    QObject::connect(tcpSetupCheckBox, &QCheckBox::toggled, page, [this] { CheckBox26Click(); });
    QObject::connect(ApplyBitBtn, &QPushButton::clicked, page, [this] { ApplyBitBtnClick(); });
    QObject::connect(RestoreBitBtn, &QPushButton::clicked, page, [this] { RestoreBitBtnClick(); });
    QObject::connect(OpenInWebBitBtn, &QPushButton::clicked, page,
                     [this] { OpenInWebBitBtnClick(); });
    QObject::connect(TCPSetupBitBtn, &QPushButton::clicked, page,
                     [this] { TCPSetupBitBtnClick(); });
    QObject::connect(TCPConnectionBitBtn, &QPushButton::clicked, page,
                     [this] { tcpConnectionBitBtnClick(); });
}

// Creates the four timers as children of the page. They repeat until stopped, so the handlers that
// want a single run stop their timer themselves.
void UdpSetupTab::buildTimers(QWidget* page) {
    const auto makeTimer = [page](const char* name, int interval) {
        auto* timer = new QTimer(page);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        return timer;
    };
    InitSearchTimer = makeTimer("InitSearchTimer", kInitialSearchDelayMs);
    SearchTimer = makeTimer("SearchTimer", kPollIntervalMs);
    SetupTimer = makeTimer("SetupTimer", kPollIntervalMs);
    ResearchTimer = makeTimer("ResearchTimer", researchDelayMs);
    // The first tick stops it and runs Find, also while the button is disabled.
    QObject::connect(InitSearchTimer, &QTimer::timeout, page, [this] {
        InitSearchTimer->stop();
        if (findDevicesOperation)
            findDevicesOperation();
    });
    QObject::connect(SearchTimer, &QTimer::timeout, page, [this] { SearchTimerTimer(); });
    QObject::connect(SetupTimer, &QTimer::timeout, page, [this] { SetupTimerTimer(); });
    QObject::connect(ResearchTimer, &QTimer::timeout, page, [this] { ResearchTimerTimer(); });
    // Until the first search, the search timer finds none running and shows the count.
    SearchTimer->start();
}

// Shows the PC's own addresses and keeps them in `local`, which CheckLocalNetwork() later compares
// with a device's address. Without a readable adapter `local` stays as it was, and an empty text
// is shown as "-".
void UdpSetupTab::showLocalAdapter() {
    if (const auto adapter = platform::readLocalAdapter()) {
        local.ip = adapter->ip;
        local.mask = adapter->mask;
        local.gateway = adapter->gateway;
        // The numeric forms serve the network comparison; a text that is no IPv4 address gives 0.
        local.ipNumber = parseIpv4(adapter->ip.toLatin1()).value_or(0);
        local.maskNumber = parseIpv4(adapter->mask.toLatin1()).value_or(0);
    }
    const auto shown = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("-") : text;
    };
    LIPLabel->setText(shown(local.ip));
    LNetmaskLabel->setText(shown(local.mask));
    LGatewayLabel->setText(shown(local.gateway));
}

void UdpSetupTab::errorBox(const QString& text, const QString& caption) {
    platform::messageBox(host().hostWindow(), text, caption, platform::BoxKind::Error);
}

// Called with false once a request is accepted, so that no second one starts meanwhile. The
// buttons come back one by one: Find when the polling ends, Apply and Restore when a device is
// chosen.
void UdpSetupTab::setRequestButtons(bool enabled) {
    findDevicesButton->setEnabled(enabled);
    ApplyBitBtn->setEnabled(enabled);
    RestoreBitBtn->setEnabled(enabled);
}

// The DeviceRecords index of the selected item, or -1 when there is none.
int UdpSetupTab::selectedIndex() const {
    const QListWidgetItem* item = MACListBox->currentItem();
    // In Qt an item can be current without being selected, for instance after the list merely got
    // the focus; that does not count as a choice.
    if (!item || !item->isSelected())
        return -1;
    // The index comes from the item, not from its row, and is checked against the present size
    // before anyone uses it to reach a record.
    const int index = item->data(kDeviceIndexRole).toInt();
    return index >= 0 && index < int(DeviceRecords.size()) ? index : -1;
}

nvudps_module* UdpSetupTab::selectedRecord() const {
    const int index = selectedIndex();
    return index < 0 ? nullptr : DeviceRecords[std::size_t(index)];
}

// Starts a search: keeps the old item texts, empties the page, then asks the library. It also runs
// from the timers, not just from the button.
void UdpSetupTab::BitBtn1Click() {
    // Must be filled before the list is cleared below: fillList() compares the new items with
    // these texts to tell which devices are new.
    PreviousItems.clear();
    for (int i = 0; i < MACListBox->count(); ++i)
        PreviousItems << MACListBox->item(i)->text();
    // DeviceRecords keeps its old pointers until fillList() runs. With the list empty
    // selectedIndex() gives -1, so no handler reaches a record while the search is running.
    MACListBox->clear();
    for (QLineEdit* edit :
         {IPEdit, filterAddressEdit, MaskEdit, filterMaskEdit, gatewayEdit, PortEdit})
        edit->clear();
    for (QCheckBox* box : {teaCheckBox, nvtCheckBox, tcpSetupCheckBox, dhcpCheckBox})
        box->setChecked(false);
    // Called directly because toggled is only emitted on a change: a box that was already
    // unchecked would leave its dependent controls as the last device set them.
    CheckBox26Click();
    CheckBox9Click();
    dhcpCheckBox->setEnabled(true);
    for (QPushButton* button :
         {TCPSetupBitBtn, OpenInWebBitBtn, TCPConnectionBitBtn, RestoreBitBtn})
        button->setEnabled(false);

    // On a refused request the polling is not started and the status text stays; the page has
    // already been emptied by then.
    if (nvudps_search(1, this) == -1) {
        errorBox(QStringLiteral("Search failed"), QStringLiteral("Error"));
        return;
    }
    // A full count for every search, so the time one search used up does not shorten the next.
    SearchTicks = kSearchTicks;
    SearchTimer->start();
    StatusLabel->setText(QStringLiteral("Searching..."));
    setRequestButtons(false);
}

// One poll of the running search. Waiting leaves the timer going; both other outcomes stop it and
// give back Find alone, since Apply and Restore need a device to be chosen first.
void UdpSetupTab::SearchTimerTimer() {
    const PollStep step = searchPoll(SearchTicks, nvudps_search_finish() == 0);
    switch (step.outcome) {
    case PollOutcome::Waiting:
        StatusLabel->setText(step.status);
        return;
    case PollOutcome::TimedOut:
        SearchTimer->stop();
        StatusLabel->setText(step.status);
        findDevicesButton->setEnabled(true);
        return;
    case PollOutcome::Finished:
        SearchTimer->stop();
        // Comes before the status text, which takes its count from the DeviceRecords filled here.
        fillList();
        StatusLabel->setText(devicesFoundText(int(DeviceRecords.size())));
        findDevicesButton->setEnabled(true);
        return;
    }
}

// Rebuilds DeviceRecords and the list from the library's finished search. The stored pointers are
// the ones the library hands out; nothing here frees them. With no device found both stay empty.
void UdpSetupTab::fillList() {
    DeviceRecords.clear();
    if (nvudps_count() <= 0)
        return;
    nvudps_module* record = nullptr;
    // Ends at the first call that does not return 0, or at MAX_MODULES records, whichever comes
    // first.
    while (DeviceRecords.size() < MAX_MODULES && nvudps_record(&record) == 0) {
        DeviceRecords.push_back(record);
        const QString text = deviceItemText(*record);
        auto* item = new QListWidgetItem(text);
        // The record was pushed just before, so its index is the size minus one: 0 for the first
        // device. The data is set before addItem(), which may place the item anywhere in the
        // sorted list.
        item->setData(kDeviceIndexRole, int(DeviceRecords.size()) - 1);
        // The whole item text is compared, so a known device whose text has changed counts as new,
        // and so does every device of the first search.
        item->setData(kIsNewRole, !PreviousItems.contains(text));
        MACListBox->addItem(item);
    }
}

// Loads the selected record into the fields and sets which controls this device allows. Without a
// selection everything stays as it is.
void UdpSetupTab::MACListBoxClick() {
    const nvudps_module* r = selectedRecord();
    if (!r)
        return;
    const QString ip = QString::fromLatin1(r->ip);
    IPEdit->setText(ip);
    MaskEdit->setText(QString::fromLatin1(r->mask));
    filterAddressEdit->setText(QString::fromLatin1(r->ip_filter));
    filterMaskEdit->setText(QString::fromLatin1(r->ip_filter_mask));
    gatewayEdit->setText(QString::fromLatin1(r->gateway));
    // Other listeners get the address and port as stored in the record, before any edit by the
    // user.
    if (deviceChosen)
        deviceChosen(ip, r->port);

    teaCheckBox->setChecked(r->tea_enable);
    nvtCheckBox->setChecked(r->nvt_enable);
    nvtCheckBox->setEnabled(r->nvt_editable);
    teaCheckBox->setEnabled(r->tea_editable);
    tcpSetupCheckBox->setChecked(r->setup_enable);
    dhcpCheckBox->setEnabled(r->dhcp_supported);
    // If this changes the box, toggled has already run CheckBox9Click(); the direct calls below
    // cover the case in which the box keeps its state.
    dhcpCheckBox->setChecked(r->dhcp_enable);
    CheckBox26Click();
    CheckBox9Click();

    PortEdit->setText(QString::number(r->port));
    filterAddressEdit->setEnabled(r->filter_editable);
    filterMaskEdit->setEnabled(r->filter_editable);
    firmwareLabel->setText(QString::fromLatin1(r->firmware));
    deviceTypeLabel->setText(QString::fromLatin1(r->type_name) + QStringLiteral(" (") +
                             QString::number(r->type) + QStringLiteral(")"));

    // Restore depends on the device, while Apply is available for any chosen one. Both were
    // switched off when the last request was accepted.
    RestoreBitBtn->setEnabled(r->restore_supported);
    ApplyBitBtn->setEnabled(true);
    TCPSetupBitBtn->setEnabled(tcpSetupCheckBox->isChecked());
    tcpSetupCheckBox->setEnabled(r->setup_editable);
    OpenInWebBitBtn->setEnabled(r->web_server);
    NameLabel->setEnabled(r->name_editable);
    NameEdit->setEnabled(r->name_editable);
    // The length is bounded by the array, so a name that fills it completely without a closing
    // zero is still read correctly. Unlike the other texts, the name is decoded as UTF-8.
    NameEdit->setText(QString::fromUtf8(r->name, qsizetype(strnlen(r->name, sizeof r->name))));
    TCPConnectionBitBtn->setEnabled(true);
}

// With DHCP on, address, mask and gateway are not entered by hand, so their edits are locked; the
// port stays editable.
void UdpSetupTab::CheckBox9Click() {
    const bool manual = !dhcpCheckBox->isChecked();
    IPEdit->setEnabled(manual);
    MaskEdit->setEnabled(manual);
    gatewayEdit->setEnabled(manual);
}

void UdpSetupTab::CheckBox26Click() {
    TCPSetupBitBtn->setEnabled(tcpSetupCheckBox->isChecked());
}

// Sends the edited fields to the selected device. Each early return before the record is
// overwritten leaves both the record and the device untouched, and the edits stay in the fields
// for correction.
void UdpSetupTab::ApplyBitBtnClick() {
    const int index = selectedIndex();
    if (index < 0) {
        errorBox(QStringLiteral("Module not selected"), QStringLiteral("Error"));
        return;
    }
    nvudps_module* r = DeviceRecords[std::size_t(index)];
    // Every field is checked before anything is written or sent.
    nvudps_module edited = *r;
    const DeviceEdits edits{NameEdit->text(),         IPEdit->text(),
                            PortEdit->text(),         MaskEdit->text(),
                            gatewayEdit->text(),      filterAddressEdit->text(),
                            filterMaskEdit->text(),   teaCheckBox->isChecked(),
                            nvtCheckBox->isChecked(), tcpSetupCheckBox->isChecked(),
                            dhcpCheckBox->isChecked()};
    // Works on the copy, which began as the full record, so values that have no field on this page
    // keep what the device reported. An empty text means that all fields were accepted.
    const QString error = fillSetupRecord(edits, edited);
    if (!error.isEmpty()) {
        errorBox(error, QStringLiteral("Error"));
        return;
    }
    // Anything but Yes, including closing the box, cancels the whole operation.
    if (edited.port == kTcpSetupPort &&
        platform::messageBox(host().hostWindow(),
                             QStringLiteral("Port 99 is reserved for UDP Setup and its usage is "
                                            "not strictly recommended!\r\n\r\nAre you sure to use "
                                            "this conflict port?"),
                             QStringLiteral("Confirm"), platform::BoxKind::Confirmation,
                             platform::BoxButtons::YesNo) != platform::BoxResult::Yes)
        return;
    SelectedDevice = index;
    *r = edited;
    // The library gets the stored record itself, which holds the edits by now. If it refuses, no
    // timer is started and the buttons stay enabled, so Apply can be pressed again.
    if (nvudps_setup(r, 1, this) == -1) {
        errorBox(QStringLiteral("Sending new settings failed"), QStringLiteral("Error"));
        return;
    }
    SetupTicks = kSetupTicks;
    SetupTimer->start();
    StatusLabel->setText(QStringLiteral("Sending settings..."));
    setRequestButtons(false);
}

// One poll of the running setup. A timeout shows its status, gives back Find and schedules nothing
// itself. Otherwise the follow-up search is scheduled, even while the setup is still being waited
// for; ResearchTimerTimer() holds that search back until the library has finished.
void UdpSetupTab::SetupTimerTimer() {
    const PollStep step = setupPoll(SetupTicks, nvudps_setup_finish() == 0);
    if (step.outcome == PollOutcome::TimedOut) {
        SetupTimer->stop();
        StatusLabel->setText(step.status);
        findDevicesButton->setEnabled(true);
        return;
    }
    if (step.outcome == PollOutcome::Finished)
        SetupTimer->stop();
    // A running timer keeps its time: the search follows the first tick.
    if (!ResearchTimer->isActive())
        ResearchTimer->start(researchDelayMs);
}

// Asks the device to return to its defaults. SetupTimer is not used here: the follow-up search
// does the waiting for the library and then shows the device's new values.
void UdpSetupTab::RestoreBitBtnClick() {
    const int index = selectedIndex();
    if (index < 0) {
        errorBox(QStringLiteral("Module not selected"), QStringLiteral("Error"));
        // Even without a selection a new search follows, which fills the list again.
        if (!ResearchTimer->isActive())
            ResearchTimer->start(researchDelayMs);
        return;
    }
    // Only the copy handed to the library asks for the defaults, so that a refused
    // request leaves nothing behind for the next Apply.
    nvudps_module restore = *DeviceRecords[std::size_t(index)];
    restore.restore_defaults = 1;
    SelectedDevice = index;
    if (nvudps_setup(&restore, 0, this) == -1) {
        errorBox(QStringLiteral("Sending new settings failed"), QStringLiteral("Error"));
        return;
    }
    setRequestButtons(false);
    if (!ResearchTimer->isActive())
        ResearchTimer->start(researchDelayMs);
}

// Runs the search that follows a setup, once the library is idle. Until then it looks again every
// 100 ms, with no limit on the number of tries.
void UdpSetupTab::ResearchTimerTimer() {
    ResearchTimer->stop();
    // The library takes no new request while it still works on the setup.
    if (nvudps_setup_finish() != 0 || nvudps_search_finish() != 0) {
        ResearchTimer->start(kIdleCheckMs);
        return;
    }
    // start(kIdleCheckMs) above also changed the timer's interval; this puts the normal delay
    // back.
    ResearchTimer->setInterval(researchDelayMs);
    if (findDevicesOperation)
        findDevicesOperation();
}

// Opens the device's web page. The selected record comes first, with its stored address and web
// port; if it has no web port or the network check does not agree, the typed address and port are
// tried, with a check of their own.
void UdpSetupTab::OpenInWebBitBtnClick() {
    const auto open = [this](const QUrl& url) {
        if (url.isValid() && OpenInBrowser)
            OpenInBrowser(url);
    };
    if (const nvudps_module* r = selectedRecord()) {
        const QString ip = QString::fromLatin1(r->ip);
        if (r->web_port != 0 && CheckLocalNetwork(ip) == kLocalNetworkGoOn) {
            open(deviceWebAddress(ip, r->web_port));
            return;
        }
    }
    const QString typed = IPEdit->text();
    if (!typed.isEmpty() && CheckLocalNetwork(typed) == kLocalNetworkGoOn)
        open(deviceWebAddress(typed, editedPort(PortEdit->text())));
}

// Takes the address from the field, not from the record, so one typed by hand works as well. The
// port is always kTcpSetupPort, whatever "Port" says.
void UdpSetupTab::TCPSetupBitBtnClick() {
    if (!IPEdit->text().isEmpty() && connectTcpClient)
        connectTcpClient(IPEdit->text(), QString::number(kTcpSetupPort));
}

void UdpSetupTab::tcpConnectionBitBtnClick() {
    if (!IPEdit->text().isEmpty() && connectTcpClient)
        connectTcpClient(IPEdit->text(), QString());
}

// Supplies the page's ping and dialogs to the free function of the same name, which makes the
// decision from the device's address and `local`.
int UdpSetupTab::CheckLocalNetwork(const QString& device) {
    LocalNetworkServices services;
    // Without a ping function the answer is 1, the same as defaultPing() gives for a device that
    // does not reply.
    services.ping = [this](quint32 address) { return PingDevice ? PingDevice(address) : 1; };
    services.confirm = [this](const QString& network, const QString& address) {
        TConfirmForm form(host().hostWindow(), network, address);
        // Only an accepted form counts as consent; closing or cancelling it gives false.
        return host().runDialog(form) == QDialog::Accepted;
    };
    services.addressInvalid = [this] {
        platform::messageBox(host().hostWindow(),
                             QStringLiteral("Device IP address is not correct!"),
                             QStringLiteral("Error"), platform::BoxKind::Error);
    };
    // The namespace is needed: the plain name would find this member function instead of the free
    // one.
    return kestrum::CheckLocalNetwork(device, local, services);
}

// Locks both jumps to the TCP client while its connection is open. After it closes, the setup jump
// also needs its check box: with the box unticked, `closed` true enables only the plain
// connection.
void UdpSetupTab::tcpClientClosed(bool closed) {
    TCPSetupBitBtn->setEnabled(closed && tcpSetupCheckBox->isChecked());
    TCPConnectionBitBtn->setEnabled(closed);
}

// Passes on the host and port as they are at this moment; a later change of either reaches the
// library only through another call.
void UdpSetupTab::useProxyService() {
    nvudps_set_proxy(proxyHost.toLatin1().constData(), ProxyPort, "Kestrum");
}

void UdpSetupTab::startInitialSearch() {
    InitSearchTimer->start();
}

QWidget* UdpSetupTab::focusTarget() const {
    return findDevicesButton;
}

// Takes part in two steps of the window's close and ignores the others. The timers go first, so
// that no later tick starts a search or touches the page while the rest is being closed.
void UdpSetupTab::close(CloseStep step) {
    if (step == CloseStep::Timers) {
        for (QTimer* timer : {InitSearchTimer, SearchTimer, SetupTimer, ResearchTimer})
            timer->stop();
    } else if (step == CloseStep::Connections) {
        PreviousItems.clear();
    }
}

} // namespace kestrum
