#pragma once
// Where a tab takes the authorization code from when its code box is empty: from the text
// of the window that shows what the device sent.
#include <QString>

namespace kestrum {

// TCP client: the last 12 characters; empty when the text is not longer than 11.
QString tcpClientCodeFromPane(const QString& text);

// Test Mode: the 12 characters starting at position length - 40 (counting from 1), or
// the first 12 when that lies before the start; empty when the text is not longer than
// 11. A challenge followed by one I/O reply line (CR LF, "NVT: FF FA 2C xx xx FF F0",
// CR LF: 29 characters) starts exactly at that position.
QString testModeCodeFromPane(const QString& text);

} // namespace kestrum
