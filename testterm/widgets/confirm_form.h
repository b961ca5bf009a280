#pragma once
// The question asked before the terminal talks to a device outside the PC's network: the
// device's address and the network in bold, the address's last two numbers in red, and
// "&Yes" (accepted) or "&No" (rejected).
#include <QDialog>

class QPushButton;
class QTextEdit;

namespace kestrum {

class TConfirmForm : public QDialog {
    Q_OBJECT
public:
    // The question ("RichEdit1"), "YesBitBtn" and "NoBitBtn".
    TConfirmForm(QWidget* owner, const QString& network, const QString& device);

private:
    QTextEdit* m_text;
    QPushButton* m_yes;
    QPushButton* m_no;
};

} // namespace kestrum
