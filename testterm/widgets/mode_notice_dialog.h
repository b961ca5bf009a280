#pragma once
// The notice shown when the Serial mode changes to "Data" or "Setup": the module must
// be reset for the mode to take effect. Its box keeps it from being shown again.
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace kestrum {

class TTMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TTMessageForm(QWidget* parent = nullptr);

    QCheckBox* dontShowAgainBox() const { return m_dontShow; }
    QPushButton* okButton() const { return m_ok; }

private:
    QCheckBox* m_dontShow;
    QPushButton* m_ok;
};

} // namespace kestrum
