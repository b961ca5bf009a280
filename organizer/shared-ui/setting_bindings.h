#pragma once
// A settings window's controls bound to the settings they show, one row per setting: the
// control, the name the setting is stored under, its default, where the setting is read
// and taken back, and how its value goes into the control and comes out again. Filling
// the window and applying it both walk the same rows, so each setting is named once and
// the two directions cannot drift apart.
//
// Values travel as QVariant, so one table holds settings of every type; the conversions
// below cover the usual controls, and a window writes its own for anything else (a
// preview's colour, a sample's font).
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace organizer {

// Where a setting lives while the program runs: its value now, and how it takes a new one.
struct SettingAccess {
    std::function<QVariant()> get;
    std::function<void(const QVariant&)> set;
};

// A field of a settings record (bool, int, std::uint32_t, QString). The record must
// outlive the table.
template <class T> SettingAccess settingField(T& field) {
    return {[&field] { return QVariant::fromValue(field); },
            [&field](const QVariant& value) { field = value.value<T>(); }};
}

// How a value reaches a control and comes back. `fromControl` gives nothing when the
// control shows no value (no button of a radio group checked): the setting then keeps
// what it holds.
struct ControlConversion {
    std::function<void(const QVariant&)> toControl;
    std::function<std::optional<QVariant>()> fromControl;
};

// A check box's state as a bool.
ControlConversion checkBoxValue(QCheckBox* box);
// A list's selected index as an int. A value the list has no entry for selects none;
// what comes back is never below `lowest` (-1 lets "none selected" through as -1).
ControlConversion comboIndexValue(QComboBox* list, int lowest = -1);
// An edit's text as a QString.
ControlConversion lineEditText(QLineEdit* edit);
// One int per radio button. A value none of them stands for unchecks them all (which an
// exclusive group refuses by itself); none checked gives nothing back.
ControlConversion radioChoice(std::vector<std::pair<QRadioButton*, int>> buttons);

struct SettingBinding {
    QWidget* control = nullptr;
    QString key; // the name the setting is stored under
    QVariant defaultValue;
    SettingAccess setting;
    ControlConversion conversion;
};

class SettingBindings {
public:
    void add(QWidget* control, const QString& key, const QVariant& defaultValue,
             SettingAccess setting, ControlConversion conversion);

    // Every setting into its control, in the order of the rows.
    void load() const;
    // Every control's value into its setting, in the order of the rows.
    void apply() const;
    // Every default into its control (what a reset shows before it is applied).
    void loadDefaults() const;

    const std::vector<SettingBinding>& rows() const { return rows_; }
    // The row of a stored name (exact spelling), or null.
    const SettingBinding* find(const QString& key) const;

private:
    std::vector<SettingBinding> rows_;
};

} // namespace organizer
