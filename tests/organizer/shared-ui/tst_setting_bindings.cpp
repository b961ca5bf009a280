// A settings window's table of bindings: each conversion shows a value and gives it back
// (or nothing, where the control shows none), and the table loads, applies and shows
// its defaults row by row.
#include "tests/support/wayfold_test.h"

#include "organizer/shared-ui/setting_bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

using organizer::ControlConversion;
using organizer::SettingBindings;

namespace {

// The controls of a small settings page.
struct Page {
    QWidget window;
    QCheckBox* box = new QCheckBox(&window);
    QComboBox* list = new QComboBox(&window);
    QLineEdit* edit = new QLineEdit(&window);
    QRadioButton* first = new QRadioButton(&window);
    QRadioButton* second = new QRadioButton(&window);
    QRadioButton* third = new QRadioButton(&window);
    Page() { list->addItems({"a", "b", "c"}); }

    ControlConversion conversion(const QString& kind) {
        if (kind == "check box")
            return organizer::checkBoxValue(box);
        if (kind == "list")
            return organizer::comboIndexValue(list);
        if (kind == "list from 0")
            return organizer::comboIndexValue(list, 0);
        if (kind == "edit")
            return organizer::lineEditText(edit);
        return organizer::radioChoice({{first, 1}, {second, 0}, {third, 2}});
    }
};

struct Settings {
    bool on = false;
    int index = 0;
    QString text;
    int mode = 2;
};

} // namespace

class TestSettingBindings : public QObject {
    Q_OBJECT
private slots:
    // What a control gives back for a value it was given; an invalid result is "nothing".
    void conversions_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("back");
        QTest::newRow("check box on") << "check box" << QVariant(true) << QVariant(true);
        QTest::newRow("check box off") << "check box" << QVariant(false) << QVariant(false);
        QTest::newRow("list entry") << "list" << QVariant(2) << QVariant(2);
        QTest::newRow("list first") << "list" << QVariant(0) << QVariant(0);
        QTest::newRow("list past its end") << "list" << QVariant(3) << QVariant(-1);
        QTest::newRow("list below") << "list" << QVariant(-5) << QVariant(-1);
        QTest::newRow("list past its end, kept from 0")
            << "list from 0" << QVariant(7) << QVariant(0);
        QTest::newRow("edit") << "edit" << QVariant(QStringLiteral(" C:\\a b ")) // kept as typed
                              << QVariant(QStringLiteral(" C:\\a b "));
        QTest::newRow("edit empty") << "edit" << QVariant(QString()) << QVariant(QString());
        QTest::newRow("radio first") << "radio" << QVariant(1) << QVariant(1);
        QTest::newRow("radio zero") << "radio" << QVariant(0) << QVariant(0);
        QTest::newRow("radio last") << "radio" << QVariant(2) << QVariant(2);
        QTest::newRow("radio of no button") << "radio" << QVariant(9) << QVariant();
    }
    void conversions() {
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QFETCH(QVariant, back);
        Page page;
        // Start from another value, so that a conversion that leaves the control as it was
        // shows.
        page.box->setChecked(!value.toBool());
        page.list->setCurrentIndex(1);
        page.edit->setText("old");
        page.second->setChecked(true);
        const ControlConversion conversion = page.conversion(kind);
        conversion.toControl(value);
        const std::optional<QVariant> shown = conversion.fromControl();
        QCOMPARE(shown.has_value(), back.isValid());
        if (shown)
            QCOMPARE(*shown, back);
    }

    // A radio group shown a value of no button has none checked, and is exclusive again
    // afterwards.
    void radioGroupStaysExclusive() {
        Page page;
        const ControlConversion conversion = page.conversion("radio");
        page.first->setChecked(true);
        conversion.toControl(9);
        QVERIFY(!page.first->isChecked() && !page.second->isChecked() && !page.third->isChecked());
        page.third->click();
        page.first->click();
        QVERIFY(page.first->isChecked());
        QVERIFY(!page.third->isChecked());
        QVERIFY(page.first->autoExclusive());
    }

    // Load shows every setting, apply takes every control back, a control showing nothing
    // leaves its setting alone, and the defaults reach the controls only.
    void tableLoadsAndApplies() {
        Page page;
        Settings settings{true, 2, QStringLiteral("/opt/t.tpl"), 7};
        SettingBindings table;
        table.add(page.box, "On", false, organizer::settingField(settings.on),
                  page.conversion("check box"));
        table.add(page.list, "Index", 1, organizer::settingField(settings.index),
                  page.conversion("list"));
        table.add(page.edit, "Text", QString("x"), organizer::settingField(settings.text),
                  page.conversion("edit"));
        table.add(page.first, "Mode", 2, organizer::settingField(settings.mode),
                  page.conversion("radio"));
        QCOMPARE(table.rows().size(), std::size_t(4));
        QCOMPARE(table.find("Index")->control, page.list);
        QVERIFY(!table.find("index"));

        table.load();
        QVERIFY(page.box->isChecked());
        QCOMPARE(page.list->currentIndex(), 2);
        QCOMPARE(page.edit->text(), QStringLiteral("/opt/t.tpl"));
        QVERIFY(!page.first->isChecked() && !page.second->isChecked() && !page.third->isChecked());

        page.box->setChecked(false);
        page.list->setCurrentIndex(0);
        page.edit->setText("/srv/u.tpl");
        table.apply();
        QVERIFY(!settings.on);
        QCOMPARE(settings.index, 0);
        QCOMPARE(settings.text, QStringLiteral("/srv/u.tpl"));
        QCOMPARE(settings.mode, 7); // no button checked: kept

        table.loadDefaults();
        QVERIFY(!page.box->isChecked());
        QCOMPARE(page.list->currentIndex(), 1);
        QCOMPARE(page.edit->text(), QStringLiteral("x"));
        QVERIFY(page.third->isChecked());
        QCOMPARE(settings.text, QStringLiteral("/srv/u.tpl"));
        table.apply();
        QCOMPARE(settings.mode, 2);
        QCOMPARE(settings.index, 1);
    }
};

WAYFOLD_TEST(TestSettingBindings)
#include "tst_setting_bindings.moc"
