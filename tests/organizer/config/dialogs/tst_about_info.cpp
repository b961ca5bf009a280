// The about box and the information window, reached from the main window's menus.
#include "organizer/config/dialogs/about_form.h"
#include "organizer/config/dialogs/help_info_commands.h"
#include "organizer/config/dialogs/info_form.h"
#include "organizer/config/main_form.h"
#include "organizer/core/tree/text_coding.h"
#include "tests/support/wayfold_test.h"

#include "tests/organizer/config/config_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

using namespace config;

// Opens the information window and the about box on a real main form, with HelpInfoCommands
// joining them to its menus. One test fills the form's tree by hand and compares the figures the
// information window derives from it. The other clicks the about box's link labels and tells those
// that open a page outside from those that switch to a page of the box.
class AboutInfoTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, so both start from a fresh program folder and
    // no stored settings.
    void init() {
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
    }

    void infoWindowCountsTheTree() {
        // The two windows and the commands are given the form, so it is declared first and
        // destroyed last.
        TMainForm form(nullptr);
        TInfoForm info(&form);
        TAboutForm about(&form);
        HelpInfoCommands commands(form, info, about);
        QVERIFY(form.menu(organizer::MenuId::File)->actions().contains(commands.infoItem()));
        QCOMPARE(form.commands().action(organizer::Command::Info), commands.infoItem());

        organizer::ConnectionTree& tree = form.tree();
        organizer::rVTNodeData node;
        node.Name = "host";
        // The only macro in the tree, ten characters before encoding, so the average, longest and
        // shortest lengths all come to 10 bytes.
        node.Macro = organizer::UrlEncodeText("0123456789", true);
        tree.addChild(tree.root(), node);
        organizer::rVTNodeData separator;
        // A name of dashes makes this node count as a separator line. It is still a tree node,
        // which gives 2 nodes, 1 macro and 1 separator.
        separator.Name = "-----";
        tree.addChild(tree.root(), separator);

        // Shown from the menu: the values are there while the window is up.
        QTimer::singleShot(0, &info, [&] {
            // The tree was filled in memory and no file was read or saved, so the file lines show
            // their values for an unsaved tree.
            QCOMPARE(info.valueOf(QStringLiteral("File Name:")), QStringLiteral("Noname.WFX"));
            QCOMPARE(info.valueOf(QStringLiteral("File Location:")),
                     QStringLiteral("Not saved yet"));
            QCOMPARE(info.valueOf(QStringLiteral("File Size:")), QStringLiteral("0 bytes"));
            QCOMPARE(info.valueOf(QStringLiteral("File Last Updated:")), QStringLiteral("Never"));
            QCOMPARE(info.valueOf(QStringLiteral("Number of Tree Nodes:")), QStringLiteral("2"));
            QCOMPARE(info.valueOf(QStringLiteral("Number of Macro Scripts:")), QStringLiteral("1"));
            QCOMPARE(info.valueOf(QStringLiteral("Average Macro Length:")),
                     QStringLiteral("10 bytes"));
            QCOMPARE(info.valueOf(QStringLiteral("The Longest Macro Lengh:")),
                     QStringLiteral("10 bytes"));
            QCOMPARE(info.valueOf(QStringLiteral("Number of Separator Lines:")),
                     QStringLiteral("1"));
            // Closes the window from inside the timer call, as no user is there to do it.
            info.accept();
        });
        // The timer has to be set before this call: its checks run from the event loop while the
        // window is up.
        commands.infoItem()->trigger();
        // Read after the window was closed: the values stay until then.
        QCOMPARE(info.valueOf(QStringLiteral("The Shortest Macro Length:")),
                 QStringLiteral("10 bytes"));
    }

    void aboutBoxPagesAndLinks() {
        TMainForm form(nullptr);
        TInfoForm info(&form);
        TAboutForm about(&form);
        HelpInfoCommands commands(form, info, about);
        QVERIFY(form.menu(organizer::MenuId::Help)->actions().contains(commands.aboutItem()));

        QList<QUrl> opened;
        // Replaces the opener, so a clicked link lands in the list and no browser starts.
        about.openPage = [&](const QUrl& url) {
            opened << url;
            return true;
        };
        QVERIFY(about.versionLabel()->text().startsWith(QStringLiteral("Version ")));
        QVERIFY(about.buildLabel()->text().startsWith(QStringLiteral("Build: ")));
        QCOMPARE(about.pages()->count(), 3);
        QCOMPARE(about.pages()->tabText(1), QStringLiteral("Freeware License"));
        QVERIFY(!about.licenseMemo()->toPlainText().isEmpty());
        QVERIFY(about.historyMemo()->isReadOnly());

        auto* forum = about.findChild<QLabel*>(QStringLiteral("Link2"));
        QVERIFY(forum);
        // A left-button release without a press is enough to follow a link. sendEvent delivers it
        // at once and does not take ownership, so this one event serves both labels.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(forum, &release);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().scheme().startsWith(QStringLiteral("http")));

        auto* terms = about.findChild<QLabel*>(QStringLiteral("Link4"));
        QCoreApplication::sendEvent(terms, &release);
        QCOMPARE(about.pages()->currentWidget(), about.licenseMemo());
        // Still 1: this link turned to the licence page inside the box and opened nothing outside.
        QCOMPARE(opened.size(), 1);
    }
};

WAYFOLD_TEST(AboutInfoTest)
#include "tst_about_info.moc"
