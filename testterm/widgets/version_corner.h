#pragma once
// The lower right corner of the main window: "Version", the program's version and the
// maker's logo.
class QLabel;
class QWidget;

namespace kestrum {

struct VersionCorner {
    QWidget* corner = nullptr;
    QLabel* version = nullptr; // "VersionLabel"
    QLabel* logo = nullptr;    // "Image1", a pointing hand over it
};

VersionCorner makeVersionCorner(QWidget* parent);

} // namespace kestrum
