#pragma once
// The statistics of the open connection file and tree: created at start, shown modally
// by the Info command.
#include <QDialog>

namespace config {

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);
};

} // namespace config
