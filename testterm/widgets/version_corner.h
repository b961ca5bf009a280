#pragma once
// The lower right corner of the main window: "Version", the program's version
// ("VersionLabel") and the maker's logo ("Image1"), which opens the maker's web site when
// clicked.
#include <QWidget>

class QLabel;

namespace kestrum {

class VersionCorner : public QWidget {
    Q_OBJECT
public:
    // `hintMs`: how long the logo's hint shows.
    VersionCorner(QWidget* parent, int hintMs);

    // The version the corner shows.
    QString version() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_version = nullptr;
    QLabel* m_logo = nullptr;
};

} // namespace kestrum
