#pragma once
// The pane properties dialog: the three numeric limits (longest NVT subnegotiation, NVT
// error time-out, received-window length) of one pane or of all of them. The colours are
// shown but fixed.
#include "testterm/panes/pane_set.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QPushButton;
class QSpinBox;

namespace kestrum {

class TPropertiesForm : public QDialog {
    Q_OBJECT
public:
    // `panes` in pane order; a missing pane is left alone.
    TPropertiesForm(const std::array<TTerminal*, PaneCount>& panes, QWidget* parent = nullptr);

    // "Serial", "TCP Client", "TCP Server", "UDP Server", "Test", then "All pages".
    static constexpr int kAllPages = PaneCount;

    // The dialog's showing: the chosen pane's limits in the spin boxes.
    void FormShow();
    // Apply (and a close with OK): the chosen pane, or every pane for "All pages", takes
    // the three values.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    // A pane chosen: the spin boxes show its limits; "All pages" keeps what they show.
    void PagesComboBoxChange();
    // Cancel applies too, then closes; only the window's close box leaves the panes as
    // they were since the last Apply.
    void CancelBitBtnClick();

private:
    std::array<TTerminal*, PaneCount> m_panes;
    QComboBox* PagesComboBox = nullptr;
    QSpinBox* NVTMaxLengthCSpinEdit = nullptr;
    QSpinBox* NVTErrorTimeoutCSpinEdit = nullptr;
    QSpinBox* WindowMaxLengthCSpinEdit = nullptr;
    QPushButton* ApplyBitBtn = nullptr;
    QPushButton* cancelBitBtn = nullptr;
    QPushButton* okBitBtn = nullptr;
};

// The main window's "Properties..." command: the dialog, modal through `runModal`; a
// close with OK applies once more.
void runPropertiesDialog(QWidget* owner, const PaneSet& panes,
                         const std::function<int(QDialog&)>& runModal);

} // namespace kestrum
