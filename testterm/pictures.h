#pragma once
// The pictures of the test terminal: the maker's logo, the Open/Listen and Close button
// pictures and the modem-line lamps. They are drawn rather than stored, so that they stay
// sharp at every scale.
#include <QIcon>
#include <QPixmap>

namespace kestrum {

// "USER_LOGO"
QPixmap logoPicture();
// "USER_OPEN" and "USER_CLOSE"
QIcon openPicture();
QIcon closePicture();
// A modem-line lamp, lit or dark.
QPixmap lampPicture(bool lit);

// The maker's web address (the logo's link) and web domain (the end of the caption).
QString makerWebAddress();
QString makerWebDomain();

} // namespace kestrum
