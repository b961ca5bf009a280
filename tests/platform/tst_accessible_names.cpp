// What a screen reader names an input control after: the label that stands before it in
// its layout becomes the label's buddy, whatever layout holds the two; a control that
// has a name or a label of its own keeps it, and the edit of an editable combo box is
// named after the box.
#include "platform/widgets/accessible_names.h"
#include "tests/support/wayfold_test.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// Builds small widget trees, runs the naming pass over them and checks either a label's buddy or a
// control's accessible name. The first tests call platform::nameControlsFromLabels directly on a
// container, while the last installs a watch and leaves it to show() to set off the naming.
// Nothing here takes the watch down again, so a test added after it runs with the watch in place.
class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    void labelBeforeAControl_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("paired");
        QTest::newRow("a form row") << "form" << true;
        QTest::newRow("the grid cell to the right") << "grid right" << true;
        QTest::newRow("the grid cell below, the right one a label") << "grid below" << true;
        QTest::newRow("the next item of a row") << "row" << true;
        QTest::newRow("the next item of a nested row") << "nested row" << true;
        QTest::newRow("a button after the label keeps its caption") << "button" << false;
        QTest::newRow("an edit with a name of its own") << "named" << false;
    }
    // The form row passes a ready QLabel to addRow, and that overload sets no buddy; only the one
    // taking a text does. So in each row a buddy can come only from the naming pass. Widgets added
    // to a layout become children of the group, which deletes them at the end of the test.
    void labelBeforeAControl() {
        QFETCH(QString, layout);
        QFETCH(bool, paired);
        QGroupBox group(QStringLiteral(" Proxy Settings "));
        auto* label = new QLabel(QStringLiteral("Proxy host name"));
        auto* edit = new QLineEdit;
        QWidget* field = edit;
        if (layout == QLatin1String("form")) {
            auto* form = new QFormLayout(&group);
            form->addRow(label, edit);
        } else if (layout == QLatin1String("grid right")) {
            auto* grid = new QGridLayout(&group);
            grid->addWidget(label, 0, 0);
            grid->addWidget(edit, 0, 1);
        } else if (layout == QLatin1String("grid below")) {
            auto* grid = new QGridLayout(&group);
            grid->addWidget(label, 0, 0);
            grid->addWidget(new QLabel(QStringLiteral("Invalid path")), 0, 1);
            grid->addWidget(edit, 1, 0);
        } else if (layout == QLatin1String("row") || layout == QLatin1String("named")) {
            auto* row = new QHBoxLayout(&group);
            row->addWidget(label);
            row->addWidget(edit);
            if (layout == QLatin1String("named"))
                edit->setAccessibleName(QStringLiteral("Host"));
        } else if (layout == QLatin1String("nested row")) {
            // The inner row is a layout, not a widget, so label and edit are both direct children
            // of the group and only the layout tells that they belong together.
            auto* column = new QVBoxLayout(&group);
            auto* row = new QHBoxLayout;
            column->addLayout(row);
            row->addWidget(label);
            row->addWidget(edit);
        } else {
            auto* row = new QHBoxLayout(&group);
            auto* button = new QPushButton(QStringLiteral("Test"));
            row->addWidget(label);
            row->addWidget(button);
            // The result must be compared with the button: the edit is in no layout here, so
            // checking it would prove nothing.
            field = button;
        }
        platform::nameControlsFromLabels(&group);
        QCOMPARE(label->buddy() == field, paired);
    }

    void labelOfTheBoxNamesItsEditAndAList() {
        QWidget page;
        auto* form = new QFormLayout(&page);
        auto* combo = new QComboBox;
        // The inner line edit exists only once the box is editable; before that lineEdit() returns
        // null.
        combo->setEditable(true);
        auto* list = new QListWidget;
        form->addRow(new QLabel(QStringLiteral("&Search for")), combo);
        form->addRow(new QLabel(QStringLiteral("Elements")), list);
        platform::nameControlsFromLabels(&page);
        // The label reads "&Search for"; the ampersand only marks the shortcut key and must not
        // reach the spoken name.
        QCOMPARE(combo->lineEdit()->accessibleName(), QStringLiteral("Search for"));
        // A list tells only a name of its own.
        QCOMPARE(list->accessibleName(), QStringLiteral("Elements"));
    }

    void installedWatchNamesAWindowAsItShows() {
        platform::installAccessibleNames();
        auto window = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(window.get());
        auto* label = new QLabel(QStringLiteral("Port"));
        auto* edit = new QLineEdit;
        row->addWidget(label);
        row->addWidget(edit);
        QVERIFY(label->buddy() == nullptr);
        window->show();
        // No event loop runs between show() and this check, so the pairing has to be done within
        // show() itself.
        QCOMPARE(label->buddy(), edit);
    }
};

WAYFOLD_TEST(AccessibleNamesTest)
#include "tst_accessible_names.moc"
