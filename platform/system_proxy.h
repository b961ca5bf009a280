#pragma once
// The desktop's own proxy configuration ("use web browser settings"): a network manager
// set to it asks the system for the proxy of every request anew.
class QNetworkAccessManager;

namespace platform {

void useSystemProxy(QNetworkAccessManager& manager);

} // namespace platform
