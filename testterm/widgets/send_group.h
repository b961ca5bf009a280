#pragma once
// A tab's " Send " group: up to three send lines, each a text box with its "HEX" box and
// its "Send" button (disabled until the tab's connection opens). F1 to F3 press the
// buttons; a screen reader tells the lines apart by their numbers.
#include <QGroupBox>

#include <array>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace kestrum {

class SendGroup : public QGroupBox {
    Q_OBJECT
public:
    // `count` lines named `stem` + "SendEdit1", "SendCheckBox1", "SendButton1" and so on.
    SendGroup(QWidget* parent, const QString& stem, int count);

    int lineCount() const { return m_count; }
    // The text of line `line` (0-2) and whether it is sent as hexadecimal.
    QString text(int line) const;
    bool hex(int line) const;
    // Every Send button at once: enabled while the connection is open.
    void setSendEnabled(bool enabled);
    // What a click on line `line`'s Send button does.
    void onSendClicked(std::function<void(int line)> clicked);
    // The controls holding each line's stored values, with their name suffixes ("_Send1",
    // "_SendHex1"), for the tab's table of stored values.
    void forEachStoredControl(const std::function<void(const QString&, QWidget*)>& store) const;

private:
    int m_count = 0;
    std::array<QLineEdit*, 3> m_edits{};
    std::array<QCheckBox*, 3> m_hexBoxes{};
    std::array<QPushButton*, 3> m_buttons{};
    std::function<void(int)> m_clicked;
};

// A Send group of `count` lines on `row` of `grid` across `columns` columns (all of them by
// default).
SendGroup* makeSendGroup(QWidget* parent, QGridLayout* grid, int row, const QString& stem,
                         int count, int columns = -1);

} // namespace kestrum
