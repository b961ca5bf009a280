#pragma once
// The " TEA authorization " group of the tabs that answer or check codes: the four
// " TEA key " boxes with the default key, and for answering tabs the code box and the
// button that sends the answer. The link that owns the group reads the keys and the code
// through it.
#include <QGroupBox>
#include <QString>

#include <array>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace kestrum {

class TeaGroup : public QGroupBox {
    Q_OBJECT
public:
    // The key boxes alone, named `stem` + "KeyEdit1" .. "KeyEdit4".
    TeaGroup(QWidget* parent, const QString& stem);
    // The key boxes with the code box (`stem` + "AutEdit") and the answer button
    // (`startName`), both disabled.
    TeaGroup(QWidget* parent, const QString& stem, const QString& startName);

    std::array<QString, 4> keyTexts() const;
    // The code the answer is made from; empty when none was typed.
    QString code() const;
    void setCode(const QString& code);
    // The code box and the answer button take input only while the link is open.
    void setAnswerEnabled(bool enabled);
    // A control of the link's own on a row of its own below the keys.
    void addRow(QWidget* control);

signals:
    void answerClicked();

private:
    QGridLayout* m_layout;
    std::array<QLineEdit*, 4> m_keys{};
    QLineEdit* m_code = nullptr;
    QPushButton* m_start = nullptr;
};

} // namespace kestrum
