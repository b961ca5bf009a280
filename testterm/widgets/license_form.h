#pragma once
// The distribution-conditions window. Its "Don't show later" box is offered only while
// the licence is still shown at every start; "&Close" then stores the box's answer in the
// flag it was given. Closing the window by its frame leaves the flag as it was.
#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextBrowser;

namespace kestrum {

class TLicenseForm : public QDialog {
    Q_OBJECT
public:
    // The conditions ("LicenseText"), "DontShowLaterCheckBox" and "CloseBitBtn".
    TLicenseForm(bool& showLicense, QWidget* parent);

private:
    void closeButtonClick();

    bool& m_showLicense;
    QTextBrowser* m_text;
    QPushButton* m_close;
    QCheckBox* m_dontShow;
};

} // namespace kestrum
