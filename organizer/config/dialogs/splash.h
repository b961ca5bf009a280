#pragma once
// The start-up window: product, version and build lines and the progress bar that the
// connection-file reader moves while the last file loads. It shows when that reading
// begins; a start with no file to read goes straight to the main window.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace config {

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);

    // The window's contents are made when it first shows or is asked for them: a start
    // that never shows it does not pay for them.
    QProgressBar* Gauge();
    void setMaximum(int maximum);
    void setPosition(int position);
    void setPositionToMaximum();

    QString versionLine();
    QString buildLine();

    void setVisible(bool visible) override;

private:
    void build();

    QLabel* version_ = nullptr;
    QLabel* build_ = nullptr;
    QProgressBar* gauge_ = nullptr;
};

} // namespace config
