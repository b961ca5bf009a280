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
    TLicenseForm(bool& showLicense, QWidget* parent);

    QCheckBox* dontShowLaterBox() const { return m_dontShow; }
    QPushButton* closeButton() const { return m_close; }
    QTextBrowser* document() const { return m_text; }

private:
    void closeButtonClick();

    bool& m_showLicense;
    QTextBrowser* m_text;
    QPushButton* m_close;
    QCheckBox* m_dontShow;
};

} // namespace kestrum
