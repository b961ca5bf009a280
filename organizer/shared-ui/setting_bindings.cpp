/*
 * Pairs controls with settings in a table of rows and moves values between them as QVariant. Each
 * conversion factory returns two closures over the control's pointer, one writing the control and
 * one reading it, so the controls must outlive the table's use. load and loadDefaults run the
 * first closure, apply the second, all in the order the rows were added.
 */
#include "organizer/shared-ui/setting_bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace organizer {

ControlConversion checkBoxValue(QCheckBox* box) {
    return {[box](const QVariant& value) { box->setChecked(value.toBool()); },
            [box]() -> std::optional<QVariant> { return box->isChecked(); }};
}

// An index outside the list clears the selection on load. Reading back raises the index to at
// least `lowest`: with nothing chosen (-1) and `lowest` 0, the value is 0.
ControlConversion comboIndexValue(QComboBox* list, int lowest) {
    return {[list](const QVariant& value) {
                const int index = value.toInt();
                list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
            },
            [list, lowest]() -> std::optional<QVariant> {
                return std::max(lowest, list->currentIndex());
            }};
}

ControlConversion lineEditText(QLineEdit* edit) {
    return {[edit](const QVariant& value) { edit->setText(value.toString()); },
            [edit]() -> std::optional<QVariant> { return edit->text(); }};
}

ControlConversion radioChoice(std::vector<std::pair<QRadioButton*, int>> buttons) {
    return {[buttons](const QVariant& value) {
                const int chosen = value.toInt();
                // Unchecking the checked button of an exclusive group needs the group off.
                for (const auto& [button, _] : buttons)
                    button->setAutoExclusive(false);
                for (const auto& [button, stands] : buttons)
                    button->setChecked(stands == chosen);
                // All buttons must have their new states before exclusivity returns, or checking
                // one would still interfere with the others. A value that matches no button leaves
                // the group with none checked.
                for (const auto& [button, _] : buttons)
                    button->setAutoExclusive(true);
            },
            [buttons]() -> std::optional<QVariant> {
                for (const auto& [button, stands] : buttons) {
                    if (button->isChecked())
                        return stands;
                }
                // With no button checked there is no value, and apply then leaves the setting as
                // it is.
                return std::nullopt;
            }};
}

void SettingBindings::add(QWidget* control, const QString& key, const QVariant& defaultValue,
                          SettingAccess setting, ControlConversion conversion) {
    rows_.push_back({control, key, defaultValue, std::move(setting), std::move(conversion)});
}

void SettingBindings::load() const {
    for (const SettingBinding& row : rows_)
        row.conversion.toControl(row.setting.get());
}

void SettingBindings::apply() const {
    for (const SettingBinding& row : rows_) {
        if (const std::optional<QVariant> value = row.conversion.fromControl())
            row.setting.set(*value);
    }
}

// Only the controls change here; the settings keep their values until apply runs.
void SettingBindings::loadDefaults() const {
    for (const SettingBinding& row : rows_)
        row.conversion.toControl(row.defaultValue);
}

// The result points into rows_, so it must not be kept beyond this table's life. With duplicate
// keys the first row added is found.
const SettingBinding* SettingBindings::find(const QString& key) const {
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [&](const SettingBinding& row) { return row.key == key; });
    return it == rows_.end() ? nullptr : &*it;
}

} // namespace organizer
