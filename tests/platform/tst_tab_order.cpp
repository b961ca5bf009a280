// Tab follows the controls' places, not the order they were made in: rows top to bottom,
// a row left to right, a group's controls together where the group stands, and a combo
// box one stop with its edit.
#include "platform/widgets/tab_order.h"
#include "tests/support/wayfold_test.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QStringList tabChain(QWidget* from, int count) {
    QStringList names;
    QWidget* at = from;
    for (int i = 0; i < count; ++i) {
        names << at->objectName();
        do {
            at = at->nextInFocusChain();
        } while (!(at->focusPolicy() & Qt::TabFocus) || at->focusProxy() != nullptr ||
                 !at->isVisible());
    }
    return names;
}

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

class TabOrderTest : public QObject {
    Q_OBJECT
private slots:
    void followsThePlaces() {
        auto page = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(page.get());
        auto* row = new QHBoxLayout;
        column->addLayout(row);
        auto* group = new QGroupBox(QStringLiteral(" Send "));
        auto* lines = new QGridLayout(group);
        column->addWidget(group);
        // Made bottom up and right to left, as helpers add to a form built before.
        auto* send2 = named(new QPushButton(QStringLiteral("Send")), "send2");
        auto* line2 = named(new QLineEdit, "line2");
        auto* send1 = named(new QPushButton(QStringLiteral("Send")), "send1");
        auto* line1 = named(new QLineEdit, "line1");
        lines->addWidget(line1, 0, 0);
        lines->addWidget(send1, 0, 1);
        lines->addWidget(line2, 1, 0);
        lines->addWidget(send2, 1, 1);
        auto* ping = named(new QPushButton(QStringLiteral("Ping")), "ping");
        auto* name = named(new QComboBox, "name");
        name->setEditable(true);
        auto* address = named(new QLineEdit, "address");
        row->addWidget(address);
        row->addWidget(name);
        row->addWidget(ping);
        page->resize(400, 200);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));

        platform::orderTabsByPlace(page.get());
        QCOMPARE(tabChain(address, 6),
                 (QStringList{"address", "name", "ping", "line1", "send1", "line2"}));
        QCOMPARE(tabChain(line2, 3), (QStringList{"line2", "send2", "address"}));
    }
};

WAYFOLD_TEST(TabOrderTest)
#include "tst_tab_order.moc"
