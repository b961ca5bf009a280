#pragma once
// Help > About Wayfold: created at start, shown modally from the Help menu.
#include <QDialog>

namespace config {

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
};

} // namespace config
