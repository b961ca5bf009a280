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
    // Its box is "DontShowAgainCheckBox", its button "OkBitBtn".
    explicit TTMessageForm(QWidget* parent = nullptr);

    // Whether the user asked not to see the notice again.
    bool dontShowAgain() const;

private:
    QCheckBox* m_dontShow;
    QPushButton* m_ok;
};

} // namespace kestrum
