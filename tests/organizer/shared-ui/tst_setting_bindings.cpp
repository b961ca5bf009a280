// The table that binds a settings window's controls to its settings: each kind of row
// shows its setting in its control and takes it back, a list with nothing chosen stores
// the row's fallback (also when the setting was a position the list does not have), an
// edit keeps its text as typed, radio buttons show a number or none, and the rows store
// in the table's order.
#include "organizer/shared-ui/setting_bindings.h"
#include "tests/support/wayfold_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace {

struct Sample {
    bool flag = false;
    bool choice = false;
    int position = 0;
    int width = 4; // shown at position width - 2
    QByteArray name;
    int mode = 2;
};

struct Window {
    QWidget parent;
    QCheckBox* box = new QCheckBox(&parent);
    QRadioButton* on = new QRadioButton(&parent);
    QRadioButton* off = new QRadioButton(&parent);
    QComboBox* list = new QComboBox(&parent);
    QComboBox* widths = new QComboBox(&parent);
    QLineEdit* edit = new QLineEdit(&parent);
    // A group of their own: radio buttons of one parent exclude each other.
    QWidget* modes = new QWidget(&parent);
    QRadioButton* first = new QRadioButton(modes);
    QRadioButton* second = new QRadioButton(modes);
    QRadioButton* third = new QRadioButton(modes);
    organizer::SettingBindings<Sample> bindings;

    Window() {
        list->addItems({"a", "b", "c"});
        widths->addItems({"2", "3", "4", "5"});
        bindings.check("Flag", box, &Sample::flag);
        bindings.choice("Choice", on, off, &Sample::choice);
        bindings.position("Position", list, &Sample::position);
        bindings.position<int>(
            "Width", widths, &Sample::width, [](int width) { return width - 2; },
            [](int at) { return at + 2; }, 0);
        bindings.text<QByteArray>(
            "Name", edit, &Sample::name, [](const QByteArray& b) { return QString::fromLatin1(b); },
            [](const QString& t) { return t.toLatin1(); });
    }
};

} // namespace

class SettingBindingsTest : public QObject {
    Q_OBJECT

private slots:
    void rowsLoadAndStoreTheirSettings_data() {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("all off, first positions") << false << false << 0 << 2 << QByteArray();
        QTest::newRow("all on, last positions") << true << true << 2 << 5 << QByteArray("Jo");
        QTest::newRow("mixed") << true << false << 1 << 3 << QByteArray("a b");
    }
    void rowsLoadAndStoreTheirSettings() {
        QFETCH(bool, flag);
        QFETCH(bool, choice);
        QFETCH(int, position);
        QFETCH(int, width);
        QFETCH(QByteArray, name);
        Window w;
        const Sample stored{flag, choice, position, width, name};
        w.bindings.loadAll(stored);
        QCOMPARE(w.box->isChecked(), flag);
        QCOMPARE(w.on->isChecked(), choice);
        QCOMPARE(w.off->isChecked(), !choice);
        QCOMPARE(w.list->currentIndex(), position);
        QCOMPARE(w.widths->currentText(), QString::number(width));
        QCOMPARE(w.edit->text(), QString::fromLatin1(name));
        // Stored back over other values, every setting is what was loaded.
        Sample back{!flag, !choice, 9, 99, "other"};
        w.bindings.storeAll(back);
        QCOMPARE(back.flag, flag);
        QCOMPARE(back.choice, choice);
        QCOMPARE(back.position, position);
        QCOMPARE(back.width, width);
        QCOMPARE(back.name, name);
    }

    void listWithNothingChosenStoresTheFallback() {
        Window w;
        w.list->setCurrentIndex(-1);
        w.widths->setCurrentIndex(-1);
        Sample s;
        s.position = 2;
        s.width = 5;
        w.bindings.storeAll(s);
        QCOMPARE(s.position, 0);
        QCOMPARE(s.width, 0);
    }

    // A number the list has no position for chooses nothing, and nothing chosen stores
    // the fallback (-1 lets "none" through, 0 keeps the first position).
    void listPositionsOutsideTheList_data() {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("an entry") << 2 << -1 << 2 << 2;
        QTest::newRow("the first") << 0 << -1 << 0 << 0;
        QTest::newRow("past its end") << 3 << -1 << -1 << -1;
        QTest::newRow("below") << -5 << -1 << -1 << -1;
        QTest::newRow("past its end, fallback 0") << 7 << 0 << -1 << 0;
    }
    void listPositionsOutsideTheList() {
        QFETCH(int, loaded);
        QFETCH(int, fallback);
        QFETCH(int, shown);
        QFETCH(int, stored);
        Window w;
        organizer::SettingBindings<Sample> bindings;
        bindings.position("Position", w.list, &Sample::position, fallback);
        w.list->setCurrentIndex(1); // another position, so that one left alone shows
        Sample s;
        s.position = loaded;
        bindings.loadAll(s);
        QCOMPARE(w.list->currentIndex(), shown);
        s.position = 42;
        bindings.storeAll(s);
        QCOMPARE(s.position, stored);
    }

    // An edit's text comes back as it was typed, spaces and backslashes included.
    void editKeepsTheTextAsTyped_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("spaces and a backslash") << QByteArray(" C:\\a b ");
        QTest::newRow("empty") << QByteArray();
    }
    void editKeepsTheTextAsTyped() {
        QFETCH(QByteArray, name);
        Window w;
        w.edit->setText("old");
        Sample s;
        s.name = name;
        w.bindings.loadAll(s);
        QCOMPARE(w.edit->text(), QString::fromLatin1(name));
        s.name = "other";
        w.bindings.storeAll(s);
        QCOMPARE(s.name, name);
    }

    // The button of the number is checked and gives it back; a number no button stands
    // for checks none, and the setting then keeps what it holds.
    void radioButtonsShowANumber_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("checked"); // -1: none
        QTest::addColumn<int>("stored");
        QTest::newRow("the first") << 1 << 0 << 1;
        QTest::newRow("zero") << 0 << 1 << 0;
        QTest::newRow("the last") << 2 << 2 << 2;
        QTest::newRow("of no button") << 9 << -1 << 42;
        QTest::newRow("below") << -1 << -1 << 42;
    }
    void radioButtonsShowANumber() {
        QFETCH(int, mode);
        QFETCH(int, checked);
        QFETCH(int, stored);
        Window w;
        organizer::SettingBindings<Sample> bindings;
        bindings.radio("Mode", {{w.first, 1}, {w.second, 0}, {w.third, 2}}, &Sample::mode);
        QCOMPARE(bindings.find(QStringLiteral("Mode"))->control, w.first);
        w.second->setChecked(true); // another button, so that one left checked shows
        Sample s;
        s.mode = mode;
        bindings.loadAll(s);
        const QList<QRadioButton*> buttons{w.first, w.second, w.third};
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons[i]->isChecked(), i == checked);
        s.mode = 42;
        bindings.storeAll(s);
        QCOMPARE(s.mode, stored);
    }

    // After a number of no button, the buttons exclude each other again.
    void radioButtonsStayExclusive() {
        Window w;
        organizer::SettingBindings<Sample> bindings;
        bindings.radio("Mode", {{w.first, 1}, {w.second, 0}, {w.third, 2}}, &Sample::mode);
        w.first->setChecked(true);
        Sample s;
        s.mode = 9;
        bindings.loadAll(s);
        QVERIFY(!w.first->isChecked() && !w.second->isChecked() && !w.third->isChecked());
        w.third->click();
        w.first->click();
        QVERIFY(w.first->isChecked());
        QVERIFY(!w.third->isChecked());
        QVERIFY(w.first->autoExclusive() && w.second->autoExclusive() && w.third->autoExclusive());
    }

    void rowsStoreInTheTablesOrder() {
        Window w;
        QStringList order;
        for (const char* key : {"First", "Second", "Third"})
            w.bindings.add(
                key, nullptr, [](const Sample&) {},
                [&order, key](Sample&) { order << QString::fromLatin1(key); });
        Sample s;
        w.bindings.storeAll(s);
        QCOMPARE(order, (QStringList{"First", "Second", "Third"}));
        QVERIFY(w.bindings.find(QStringLiteral("Second")));
        QCOMPARE(w.bindings.find(QStringLiteral("Name"))->control, w.edit);
        QVERIFY(!w.bindings.find(QStringLiteral("Missing")));
        QVERIFY(!w.bindings.find(QStringLiteral("name"))); // the exact spelling
    }
};

WAYFOLD_TEST(SettingBindingsTest)
#include "tst_setting_bindings.moc"
