#pragma once
// The UDP Setup tab: the device search and the local network's addresses.
#include "testterm/tabs/tab.h"

#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace kestrum {

class UdpSetupTab : public Tab {
public:
    UdpSetupTab(TabHost& host, QWidget* page);

    QPushButton* FindDevicesButton = nullptr; // "BitBtn1"
    QLabel* LIPLabel = nullptr;
    QLabel* LNetmaskLabel = nullptr;
    QLabel* LGatewayLabel = nullptr;
    // Presses "Find devices" once, shortly after the settings were read at start.
    QTimer* InitSearchTimer = nullptr;

    // The list texts of the last search.
    QStringList PreviousItems;

    // What "Find devices" does; set by the search.
    std::function<void()> FindDevicesOperation;

    // Starts the search that follows the start-up.
    void startInitialSearch();

    QWidget* focusTarget() const override;
    void close(CloseStep step) override;
};

} // namespace kestrum
