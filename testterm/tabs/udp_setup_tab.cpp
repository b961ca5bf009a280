#include "testterm/tabs/udp_setup_tab.h"

#include "testterm/widgets/form_builders.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace kestrum {

namespace {
// Time between the settings load and the first search.
constexpr int kInitialSearchDelayMs = 500;
} // namespace

UdpSetupTab::UdpSetupTab(TabHost& host, QWidget* page) : Tab(host, page) {
    auto* grid = new QGridLayout(page);
    FindDevicesButton =
        makeButton(page, QStringLiteral("BitBtn1"), QStringLiteral("&Find devices"));
    FindDevicesButton->setToolTip(QStringLiteral("Search for all devices on the network"));
    grid->addWidget(FindDevicesButton, 0, 0);
    auto* local = new QGroupBox(QStringLiteral(" Local network "), page);
    auto* form = new QGridLayout(local);
    LIPLabel = makeLabel(local, QString(), QStringLiteral("LIPLabel"));
    LNetmaskLabel = makeLabel(local, QString(), QStringLiteral("LNetmaskLabel"));
    LGatewayLabel = makeLabel(local, QString(), QStringLiteral("LGatewayLabel"));
    form->addWidget(makeLabel(local, QStringLiteral("IP address:")), 0, 0);
    form->addWidget(LIPLabel, 0, 1);
    form->addWidget(makeLabel(local, QStringLiteral("Netmask:")), 1, 0);
    form->addWidget(LNetmaskLabel, 1, 1);
    form->addWidget(makeLabel(local, QStringLiteral("Gateway:")), 2, 0);
    form->addWidget(LGatewayLabel, 2, 1);
    grid->addWidget(local, 1, 0);
    grid->setRowStretch(2, 1);

    InitSearchTimer = new QTimer(page);
    InitSearchTimer->setObjectName(QStringLiteral("InitSearchTimer"));
    InitSearchTimer->setSingleShot(true);
    InitSearchTimer->setInterval(kInitialSearchDelayMs);
    QObject::connect(InitSearchTimer, &QTimer::timeout, FindDevicesButton, &QPushButton::click);
    QObject::connect(FindDevicesButton, &QPushButton::clicked, page, [this] {
        if (FindDevicesOperation)
            FindDevicesOperation();
    });
}

void UdpSetupTab::startInitialSearch() {
    InitSearchTimer->start();
}

QWidget* UdpSetupTab::focusTarget() const {
    return FindDevicesButton;
}

void UdpSetupTab::close(CloseStep step) {
    if (step == CloseStep::Timers)
        InitSearchTimer->stop();
    else if (step == CloseStep::Connections)
        PreviousItems.clear();
}

} // namespace kestrum
