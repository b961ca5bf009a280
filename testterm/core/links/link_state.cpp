/*
 * Maps a connection state, plus the options that matter once connected, to the full set of control
 * states. Both functions are pure, so the result depends on the arguments alone.
 */
#include "testterm/core/links/link_state.h"

namespace kestrum {

TestModeEnables testModeEnablesFor(LinkState state, bool writeTogether, bool keepConnection) {
    switch (state) {
    case LinkState::Connected:
        // The values are positional and follow the field order of TestModeEnables; reordering the
        // fields would silently swap controls.
        return {
            true, false, true, true, writeTogether, keepConnection, QStringLiteral("Disconnect")};
    // Even the button is off here, so a second press cannot come in mid-attempt.
    case LinkState::Connecting:
        return {false, false, false, false, false, false, QStringLiteral("Connect")};
    case LinkState::Disconnected:
        break;
    }
    return {true, true, false, false, false, false, QStringLiteral("Connect")};
}

TcpClientEnables tcpClientEnablesFor(LinkState state, bool receivingTestData) {
    switch (state) {
    case LinkState::Connected:
        return {!receivingTestData, false, !receivingTestData, QStringLiteral("Disconnect")};
    case LinkState::Connecting:
        return {false, false, false, QStringLiteral("Connect")};
    case LinkState::Disconnected:
        break;
    }
    return {true, true, false, QStringLiteral("Connect")};
}

} // namespace kestrum
