#pragma once
// The connection states of the TCP client and Test Mode tabs and what each state enables.
#include <QString>

namespace kestrum {

enum class LinkState { Disconnected, Connecting, Connected };

// The Test Mode tab's controls in a state.
struct TestModeEnables {
    bool connectButton;  // the Connect/Disconnect button
    bool addressEdits;   // address and port boxes
    bool sendControls;   // the three Send buttons, the TEA button and the code box
    bool pinControls;    // pin boxes and labels, Read, the option boxes
    bool writeButton;    // Write (only with "Write together")
    bool keepAliveTimer; // running (only with "Keep Connection")
    QString caption;     // of the Connect/Disconnect button
    bool operator==(const TestModeEnables&) const = default;
};
TestModeEnables testModeEnablesFor(LinkState state, bool writeTogether, bool keepConnection);

// The TCP client tab's controls in a state; while test data is received the connection
// only feeds the checker and only the test panel's Close ends it.
struct TcpClientEnables {
    bool connectButton;
    bool addressEdits;
    bool sendControls; // the three Send buttons, the TEA button and the code box
    QString caption;
    bool operator==(const TcpClientEnables&) const = default;
};
TcpClientEnables tcpClientEnablesFor(LinkState state, bool receivingTestData);

} // namespace kestrum
