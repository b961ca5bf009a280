#pragma once
// The print preview window of the macro printing: created at start, shown on demand.
#include <QDialog>

namespace config {

class TPrintPreviewDlgForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintPreviewDlgForm(QWidget* parent = nullptr);
};

} // namespace config
