/*
 * Maps a function key to a Send button index: F2 gives 1 on the Serial page but -1 on TCP Server.
 */
#include "testterm/tabs/send_keys.h"

#include "testterm/tabs/tab.h"

namespace kestrum {

int sendButtonForKey(int page, int fkey) {
    if (fkey < 1 || fkey > 3)
        return -1;
    switch (page) {
    case PageSerial:
    case PageTcpClient:
    case PageUdp:
    case PageTestMode:
        return fkey - 1;
    case PageTcpServer:
        return fkey == 1 ? 0 : -1;
    default:
        return -1;
    }
}

} // namespace kestrum
