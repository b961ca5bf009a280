#pragma once
// The " TEA authorization " controls of the tabs that answer or check codes: the four
// " TEA key " boxes with the default key, and for answering tabs the code box and the
// button that sends the answer.
#include <QString>

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kestrum {

struct TeaControls {
    QGroupBox* group = nullptr;
    std::array<QLineEdit*, 4> keys{}; // `stem` + "KeyEdit1" .. "KeyEdit4"
    QLineEdit* code = nullptr;        // `stem` + "AutEdit", disabled
    QPushButton* start = nullptr;     // `startName`, disabled
    std::array<QString, 4> keyTexts() const;
};

// The key group alone, inside its own "TEA authorization" group.
TeaControls makeTeaKeyGroup(QWidget* page, const QString& stem);
// The key group with the code box and the answer button.
TeaControls makeTeaAnswerGroup(QWidget* page, const QString& stem, const QString& startName);

} // namespace kestrum
