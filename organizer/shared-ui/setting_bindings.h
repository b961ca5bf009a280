#pragma once
// A settings window's controls bound to the settings they edit, in one table: each row
// names the setting (its stored name), its control, how the control shows the value and
// how the value is taken back. Showing the window loads every row into its control;
// Apply stores every row, in the table's order. A setting is so declared once, and the
// load and the apply cannot drift apart.
//
// The rows hold the conversion; the defaults stay with the settings themselves (the
// store's value table), and a row's fallback says what the setting becomes when its
// control has nothing chosen.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <type_traits>
#include <utility>

namespace organizer {

template <class Settings> struct SettingBinding {
    const char* key;  // the setting's stored name
    QWidget* control; // the control that shows it
    std::function<void(const Settings&)> load;
    std::function<void(Settings&)> store;
};

template <class Settings> class SettingBindings {
public:
    using Row = SettingBinding<Settings>;

    // A row of its own conversion.
    void add(const char* key, QWidget* control, std::function<void(const Settings&)> load,
             std::function<void(Settings&)> store) {
        rows_.append(Row{key, control, std::move(load), std::move(store)});
    }

    // A check box (or a single radio button) shows a flag.
    void check(const char* key, QAbstractButton* box, bool Settings::*member) {
        add(
            key, box, [box, member](const Settings& s) { box->setChecked(s.*member); },
            [box, member](Settings& s) { s.*member = box->isChecked(); });
    }

    // Two radio buttons show a flag: `on` is chosen for true, `off` for false.
    void choice(const char* key, QAbstractButton* on, QAbstractButton* off,
                bool Settings::*member) {
        add(
            key, on,
            [on, off, member](const Settings& s) {
                on->setChecked(s.*member);
                off->setChecked(!(s.*member));
            },
            [on, member](Settings& s) { s.*member = on->isChecked(); });
    }

    // Radio buttons show a number, each button standing for its own. A number no button
    // stands for checks none of them (the group is exclusive again afterwards), and with
    // none checked the setting keeps what it holds.
    template <class Value>
    void radio(const char* key,
               std::type_identity_t<QList<std::pair<QAbstractButton*, Value>>> buttons,
               Value Settings::*member) {
        add(
            key, buttons.isEmpty() ? nullptr : buttons.first().first,
            [buttons, member](const Settings& s) {
                // Exclusive buttons refuse to uncheck the checked one, so they are let go
                // while they take their states.
                QList<bool> exclusive;
                for (const auto& [button, _] : buttons) {
                    exclusive << button->autoExclusive();
                    button->setAutoExclusive(false);
                }
                for (const auto& [button, stands] : buttons)
                    button->setChecked(stands == s.*member);
                for (qsizetype i = 0; i < buttons.size(); ++i)
                    buttons[i].first->setAutoExclusive(exclusive[i]);
            },
            [buttons, member](Settings& s) {
                for (const auto& [button, stands] : buttons) {
                    if (button->isChecked()) {
                        s.*member = stands;
                        return;
                    }
                }
            });
    }

    // A list shows a number as the position `toPosition` gives; the stored number is
    // `fromPosition` of the chosen position, `fallback` when none is chosen.
    template <class Value>
    void position(const char* key, QComboBox* box, Value Settings::*member,
                  std::type_identity_t<std::function<int(Value)>> toPosition,
                  std::type_identity_t<std::function<Value(int)>> fromPosition,
                  std::type_identity_t<Value> fallback) {
        add(
            key, box,
            [box, member, toPosition](const Settings& s) {
                box->setCurrentIndex(toPosition(int(s.*member)));
            },
            [box, member, fromPosition, fallback](Settings& s) {
                const int at = box->currentIndex();
                s.*member = at < 0 ? fallback : fromPosition(at);
            });
    }

    // A list whose position is the number itself.
    void position(const char* key, QComboBox* box, int Settings::*member, int fallback = 0) {
        position<int>(
            key, box, member, [](int value) { return value; }, [](int at) { return at; }, fallback);
    }

    // An edit shows a text that `toText` converts; `fromText` converts it back.
    template <class Value>
    void text(const char* key, QLineEdit* edit, Value Settings::*member,
              std::type_identity_t<std::function<QString(const Value&)>> toText,
              std::type_identity_t<std::function<Value(const QString&)>> fromText) {
        add(
            key, edit,
            [edit, member, toText](const Settings& s) { edit->setText(toText(s.*member)); },
            [edit, member, fromText](Settings& s) { s.*member = fromText(edit->text()); });
    }

    void loadAll(const Settings& settings) const {
        for (const Row& row : rows_)
            row.load(settings);
    }
    void storeAll(Settings& settings) const {
        for (const Row& row : rows_)
            row.store(settings);
    }

    const QList<Row>& rows() const { return rows_; }
    // The row of a stored name, null when the table has none.
    const Row* find(const QString& key) const {
        for (const Row& row : rows_)
            if (key == QLatin1String(row.key))
                return &row;
        return nullptr;
    }

private:
    QList<Row> rows_;
};

} // namespace organizer
