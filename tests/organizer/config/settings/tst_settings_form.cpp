// The settings window inside the utility: showing fills the controls, user changes
// enable Apply, Apply stores and announces, Cancel keeps everything; the port check, the
// password rules, the highlighter copy, the paths, the switches and the connection test.
#include "organizer/config/config_windows.h"
#include "organizer/config/main_form.h"
#include "organizer/config/settings/highlighter_panel.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/config/tree/connection_tree_model.h"
#include "organizer/config/tree/tree_pane.h"
#include "organizer/core/common/instances.h"
#include "organizer/core/settings/file_association.h"
#include "organizer/core/settings/hot_keys.h"
#include "organizer/core/settings/settings_store.h"
#include "organizer/core/tree/tree_rules.h"
#include "organizer/core/update/proxy_password.h"
#include "organizer/core/update/version_info.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/help_viewer.h"
#include "platform/widgets/message_box.h"
#include "tests/organizer/config/config_fixture.h"
#include "tests/organizer/launcher/update/loopback_http_server.h"
#include "tests/support/small_disk.h"
#include "tests/support/store_faults.h"
#include "tests/support/tinyproxy.h"
#include "tests/support/wayfold_test.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

using zymacro::TSynZYMacroSyn;

using namespace config;
using organizer::Message;
using platform::BoxResult;
namespace box_test = platform::box_test;

namespace {

// Reads the value straight from the settings key, so a test can tell what was written from what
// the settings object holds in memory. A failed read comes back as an empty array, so comparing
// with a non-empty text then fails.
QByteArray storedString(const QString& name) {
    platform::RegistryKey key(organizer::kOrganizerKeyPath, false);
    return key.readString(name).valueOr({});
}

// Searches every box recorded since the last box_test::clear(), because one action can raise
// several. A test that asks about a later action has to clear the records first, or an older box
// can satisfy the search.
bool anyBoxContains(const QString& text) {
    for (const platform::BoxRecord& record : box_test::records())
        if (record.text.contains(text))
            return true;
    return false;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each data row, so every
// case starts with new windows over a cleared settings key. A test sets values through settings()
// or the store, shows the form, drives its controls as a user would, and then compares the
// settings object, the key, the recorded boxes and the count of RereadConfig messages. As the
// Q_OBJECT class is defined in a .cpp file, its moc output is included at the end.
class SettingsFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;
    // Owns both windows; main_ and form_ only point into it and dangle once it is reset. It is
    // declared after buses_, so it is also destroyed before the buses its windows were created
    // with.
    std::unique_ptr<ConfigWindows> windows_;
    TMainForm* main_ = nullptr;
    // A test that resets windows_ itself must set this to null or to the new form, because
    // cleanup() hides whatever it points to.
    TSettingsForm* form_ = nullptr;

    // Asking for the controls counts as the first use of the window and builds the panels, so a
    // test about the unbuilt state must not call this too early.
    const SettingsControls& c() const { return form_->controls(); }
    // Returns the one settings object by reference. Values assigned here reach the controls at the
    // next showing, so tests assign them before showForm().
    organizer::OrganizerSettings& settings() { return organizer::organizerSettings(); }

    // Waits until the window is active, since the focus checks and typed keys depend on it. A
    // QVERIFY that fails inside a helper leaves just the helper: the test is marked as failed but
    // runs on.
    void showForm() {
        form_->show();
        QApplication::setActiveWindow(form_);
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }
    // Takes positions in the page tree, not panel numbers: showPanel(0, 1) selects the second
    // child of the first item, which is panel 12. Without a child the top-level item itself is
    // selected.
    void showPanel(int topLevel, int child = -1) {
        QTreeWidgetItem* item = form_->tvSettings()->topLevelItem(topLevel);
        form_->tvSettings()->setCurrentItem(child < 0 ? item : item->child(child));
    }
    // Requires the button to be visible, so the test has to open its page first. The press lands 4
    // pixels from the left edge at half height, because a check box or radio button reacts on its
    // indicator and text and not across the whole width of a stretched widget.
    void click(QAbstractButton* button) {
        QVERIFY2(button->isVisibleTo(form_) || button->isVisible(),
                 qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    // Types into an edit as the user does (textEdited).
    void type(QLineEdit* edit, const QString& text) {
        // Selecting everything first makes the first key replace the old text. With an empty text
        // no key is pressed, so the old text stays, selected.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // As type(), for text beyond the keys the test can press: it is inserted as typed.
    void typeText(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        // insert() replaces the selection, so the edit ends up holding just this text.
        edit->insert(text);
    }
    // Checks the button first, because click() on a disabled button does nothing and the test
    // would go on without an Apply. click() does not move the focus either, so an edit being typed
    // in keeps it.
    void apply() {
        QVERIFY(form_->btnApply()->isEnabled());
        form_->btnApply()->click();
    }

private slots:
    void initTestCase() {
        // The tests hide and destroy windows all the time; without this, closing the last visible
        // one could ask the application to quit in the middle of a run.
        QApplication::setQuitOnLastWindowClosed(false);
        platform::help_test::enable();
    }

    // The folder, the settings key and the password key file are reset before the windows are
    // created, because creation reads the settings and writes missing ones back. Swapping the
    // order would carry values from the previous test into the new windows.
    void init() {
        box_test::clear();
        config_test::prepareProgramFolder();
        config_test::clearSettingsKey();
        QFile::remove(organizer::passwordKeyPath());
        buses_ = std::make_unique<config_test::Buses>();
        MainFormServices services;
        // A fixed answer, so the outcome does not depend on a launcher running on the test
        // machine.
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        main_ = windows_->MainForm.get();
        form_ = &windows_->SettingsForm.get();
        // Drops anything creation itself reported, so that tests can compare the number of boxes
        // with an exact count.
        box_test::clear();
    }
    // Hides the form, then destroys the windows before the buses they refer to. form_ is null when
    // a test has already taken the windows down.
    void cleanup() {
        // This comes first because destroying the windows writes the settings: a store fault left
        // by a test that stopped early would otherwise hit that write and the next test.
        wayfold_test::restoreStoreWrites();
        if (form_)
            form_->hide();
        windows_.reset();
        buses_.reset();
    }

    void creationBuildsThePagesAndLists() {
        QCOMPARE(form_->windowTitle(), QStringLiteral(" Wayfold Settings"));
        QTreeWidget* tree = form_->tvSettings();
        QCOMPARE(tree->topLevelItemCount(), 4);
        QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Highlighter"));
        QVERIFY(tree->topLevelItem(2)->isExpanded());
        // The page tree must not stay collapsed: after collapseItem() the item is expanded again
        // by the time the next line looks.
        tree->collapseItem(tree->topLevelItem(2));
        QVERIFY(tree->topLevelItem(2)->isExpanded());
        QCOMPARE(c().cbHotKey->count(), organizer::kHotKeyCount);
        QCOMPARE(c().cbHotKey->itemText(0), QStringLiteral("None"));
        QCOMPARE(c().cbDelay->count(), 31);
        QCOMPARE(c().cbSpacePerTAB->count(), 31);
        QCOMPARE(c().cbStartupDelay->count(), 14);
        QCOMPARE(c().cbFontSize->count(), 16);
        // No Cygwin companion beside the program here.
        QCOMPARE(c().cbDoubleClickAction->count(), 6);
        QCOMPARE(c().cbDoubleClickAction->itemText(5), QStringLiteral("lock the screen"));
        QCOMPARE(c().cbAssociateExt->text(),
                 QStringLiteral("Associate extention WFX with Wayfold"));
        QVERIFY(c().btnTest->text().startsWith(QStringLiteral("Test Connection to ")));
        QCOMPARE(c().edtUser->text(), organizer::CurrentUserName());
        QVERIFY(!c().edtUser->isEnabled());
        // Building and filling the lists must not count as a user's change.
        QVERIFY(!form_->btnApply()->isEnabled());
        // Edit > Settings ... opens it.
        QAction* item = main_->commands().action(organizer::Command::Settings);
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Settings ..."));
        // Refreshes the state of the commands, so the check below sees the current one.
        main_->CommandUpdate();
        QVERIFY(item->isEnabled());
    }

    // The panels wait for the window's first use. What the start decided for them is what
    // they show then: the NT flag was stored at start, and the connection test names the
    // site stored at start, not one the launcher stored later.
    void panelsAreMadeOnFirstUse() {
        // Nothing before this line may call c(), which would build the panels. The two checks
        // together show that the form exists but has no child widgets yet.
        QVERIFY(!form_->panelsBuilt());
        QVERIFY(form_->findChildren<QWidget*>().isEmpty());
        // The flag is already in the key although no panel exists, so writing it cannot depend on
        // the panels.
        QVERIFY(platform::RegistryKey(organizer::kOrganizerKeyPath, false)
                    .readInteger(QStringLiteral("NT"))
                    .ok());
        // Stored after init() created the windows. The caption expected below is still that of the
        // default site, because init() cleared the key before the start.
        QVERIFY(organizer::WriteSettingString(QString::fromLatin1(organizer::kUpdateSiteSetting),
                                              "https://later.example/"));
        const QString site = QString::fromLatin1(
            organizer::updateSiteName(QUrl(QString::fromLatin1(organizer::kDefaultUpdateSite))));
        // This first call of c() builds the panels, which the next line confirms.
        QCOMPARE(c().btnTest->text(), QStringLiteral("Test Connection to ") + site);
        QVERIFY(form_->panelsBuilt());
        QCOMPARE(c().cbDoubleClickAction->count(), 6);
        // The first showing fills the panels that were made for it.
        settings().ProxyPort = 3128;
        showForm();
        QCOMPARE(c().edtProxyPort->text(), QStringLiteral("3128"));
        QVERIFY(c().cbHideIcons->isVisible());
        QVERIFY(c().cbHideIcons->width() > 0);
        QVERIFY(!form_->btnApply()->isEnabled());
    }

    // "top" and "child" are positions in the page tree, counted from 0, with -1 for no child.
    // "panel" is the form's own number: the item counted from 1, followed by the child counted
    // from 1. So top 2 with child 1 is panel 32, and top 3 alone is panel 4.
    void pageTreeShowsItsPanel_data() {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("child");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("name");
        QTest::newRow("General") << 0 << -1 << 1 << "pnGeneral";
        QTest::newRow("Tray application") << 0 << 1 << 12 << "pnGeneralTrayAppl";
        QTest::newRow("Highlighter") << 1 << 0 << 21 << "pnMacroHighlighter";
        QTest::newRow("ZYSEditor") << 2 << 1 << 32 << "pnUpdatesZYSEditor";
        QTest::newRow("User data") << 3 << -1 << 4 << "pnUserData";
    }
    void pageTreeShowsItsPanel() {
        QFETCH(int, top);
        QFETCH(int, child);
        QFETCH(int, panel);
        QFETCH(QString, name);
        showForm();
        showPanel(top, child);
        QCOMPARE(form_->shownPanel(), panel);
        auto* pages = form_->findChild<QStackedWidget*>(QStringLiteral("pSettingsPage"));
        QCOMPARE(pages->currentWidget()->objectName(), name);
        // Moving between pages is not a change.
        QVERIFY(!form_->btnApply()->isEnabled());
        // Help shows the page's context.
        platform::help_test::clear();
        form_->btnHelp()->click();
        QCOMPARE(platform::help_test::shown().size(), 1);
        // The expected address ends in 6000 plus the page's context. Panel 21 is at index 4 of
        // images, where contexts holds 160, so the help shown must end in "#6160".
        QVERIFY(platform::help_test::shown().constFirst().endsWith(
            QStringLiteral("#%1").arg(6000 + [&] {
                // The two arrays run in parallel, so a new page needs an entry at the same
                // position in both. A panel missing from images yields 0, and the test then
                // expects "#6000".
                const int contexts[] = {120, 130, 140, 150, 160, 170, 180, 190, 200, 210};
                const int images[] = {1, 11, 12, 2, 21, 22, 3, 31, 32, 4};
                for (int i = 0; i < 10; ++i)
                    if (images[i] == panel)
                        return contexts[i];
                return 0;
            }())));
    }

    void showFillsTheControls() {
        organizer::OrganizerSettings& s = settings();
        s.MultiStartInterval = 7;
        s.SpacePerTAB = 8;
        s.StartupDelay = 3;
        // The setting holds a key code while the combo box works with positions, so the code of
        // position 5 has to come back as index 5.
        s.HotKeyValue = std::int32_t(organizer::hotKeyCodeAt(5));
        s.AutoSave = true;
        s.SelectLast = false;
        s.Kill2ndInstance = false;
        s.CheckUpdates = false;
        s.VarName = "Ann";
        s.VarPager = "555";
        // Type 2 enables the proxy edits, which is checked below through the host name.
        s.ProxyType = 2;
        s.ProxyHostName = "proxy.local";
        s.ProxyPort = 3128;
        s.ProxyUserName = "ann";
        // The settings hold the enciphered form; the edit is expected to show the plain text
        // again.
        s.ProxyPwd = *organizer::EncryptStoredPassword(QByteArray("s3cret"));
        s.UseColorsInEditor = true;
        // The action is kept as its text and not as a position, so it is found in the list by
        // name.
        s.DblClickActionStr = "show desktop";
        showForm();
        QCOMPARE(c().cbDelay->currentIndex(), 7);
        QCOMPARE(c().cbSpacePerTAB->currentText(), QStringLiteral("8"));
        QCOMPARE(c().cbStartupDelay->currentIndex(), 3);
        QCOMPARE(c().cbHotKey->currentIndex(), 5);
        QVERIFY(c().cbAutoSave->isChecked());
        QVERIFY(!c().cbSelectlast->isChecked());
        // The setting being false has to check the opposite radio button, not merely leave its own
        // unchecked. The next line does the same for the update switch.
        QVERIFY(c().rbSwitchToInstance->isChecked());
        QVERIFY(c().rbUpdatesManual->isChecked());
        QCOMPARE(c().edtName->text(), QStringLiteral("Ann"));
        QCOMPARE(c().edtPager->text(), QStringLiteral("555"));
        QCOMPARE(c().edtProxyPort->text(), QStringLiteral("3128"));
        QCOMPARE(c().edtProxyPwd->text(), QStringLiteral("s3cret"));
        QVERIFY(c().edtProxyHostName->isEnabled());
        QVERIFY(c().rbUseColorInEditor->isChecked());
        QCOMPARE(c().cbDoubleClickAction->currentText(), QStringLiteral("show desktop"));
        QCOMPARE(form_->highlighterPanel().sample()->text(), highlighterSampleText());
        // The selected sample line includes its line break, so the comparison needs the "\r\n" as
        // well.
        QCOMPARE(form_->highlighterPanel().sample()->selectedText(),
                 QStringLiteral("sendln 'yes'\r\n"));
        // Filling is not a change.
        QVERIFY(!form_->btnApply()->isEnabled());
    }

    // A setting typed with characters the code page lacks is refused: nothing is stored,
    // the window stays on the setting's page with the edit focused. A password's
    // characters are not shown.
    void typedSettingOutsideTheCodePageIsRefused_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("message");
        QTest::newRow("user data") << "edtEmail" << 4
                                   << QString::fromUtf8("E-mail ($email$) cannot contain the "
                                                        "characters 'а', 'н'.");
        QTest::newRow("templates path")
            << "edtPath2Templates" << 22
            << QString::fromUtf8("The macro templates file cannot contain the characters 'а', "
                                 "'н'.");
        // The message for a password names no character at all, since even single letters would
        // reveal part of it.
        QTest::newRow("password") << "edtProxyPwd" << 3
                                  << QStringLiteral("Password cannot contain characters outside "
                                                    "the code page.");
    }
    void typedSettingOutsideTheCodePageIsRefused() {
        QFETCH(QString, edit);
        QFETCH(int, panel);
        QFETCH(QString, message);
        settings().VarEmail = "ann@example.org";
        settings().ProxyType = 2; // the proxy's edits are enabled
        showForm();
        auto* line = form_->findChild<QLineEdit*>(edit);
        QVERIFY(line);
        // Turns the panel number back into tree positions. 22 gives item 2 - 1 = 1 and child 2 - 1
        // = 1; 4 has no tens digit, so it gives item 3 and child -1.
        showPanel(panel / 10 > 0 ? panel / 10 - 1 : panel - 1,
                  panel / 10 > 0 ? panel % 10 - 1 : -1);
        typeText(line, QString::fromUtf8("анна@example.org"));
        QVERIFY(form_->btnApply()->isEnabled());
        box_test::clear();
        // The count is taken just before OK, so the comparison below covers this one press.
        const int announced = buses_->sentByUtility(Message::RereadConfig);
        // OK is used rather than Apply because it would also close the window, which shows that
        // the refusal stops the closing too.
        form_->btnOK()->click();
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Warning);
        QVERIFY2(box_test::last().text.startsWith(message), qPrintable(box_test::last().text));
        // Holds for every row: the message may list single letters but must not repeat the typed
        // word.
        QVERIFY(!box_test::last().text.contains(QString::fromUtf8("анна")));
        QVERIFY(form_->isVisible());
        // The form has to be on the page of the refused edit, with that edit focused, so that the
        // user can correct it at once.
        QCOMPARE(form_->shownPanel(), panel);
        QVERIFY(line->hasFocus());
        // Checked for the other rows as well: a refusal of one field must leave the remaining
        // settings as they were.
        QCOMPARE(settings().VarEmail, QByteArray("ann@example.org"));
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), announced);
        // Accents of the code page are taken.
        if (edit == "edtEmail") {
            typeText(line, QString::fromUtf8("anné@example.org"));
            form_->btnOK()->click();
            QVERIFY(!form_->isVisible());
            // The é typed as Unicode is stored as the single byte E9. The escape in the literal
            // ends before "@", which is not a hexadecimal digit.
            QCOMPARE(settings().VarEmail, QByteArray("ann\xE9@example.org"));
        }
    }

    // Changes made on three different pages are stored by one Apply and announced by one message,
    // not one for each page or field.
    void applyStoresAndAnnouncesOnce() {
        showForm();
        showPanel(0, 0);
        click(c().cbAutoSave);
        QVERIFY(form_->btnApply()->isEnabled());
        showPanel(3);
        type(c().edtName, QStringLiteral("Bob"));
        showPanel(0, 1);
        c().cbHotKey->setFocus();
        // A key press is what a user does, and it moves the combo box from entry 0 to entry 1.
        QTest::keyClick(c().cbHotKey, Qt::Key_Down);
        QCOMPARE(c().cbHotKey->currentIndex(), 1);
        // Taken after all the edits, so the difference of one comes from Apply alone.
        const int before = buses_->sentByUtility(Message::RereadConfig);
        apply();
        QVERIFY(!form_->btnApply()->isEnabled());
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), before + 1);
        // The store holds what the window applied.
        organizer::OrganizerSettings stored;
        // A separate object gets the defaults and is then read from the store, so the values
        // compared below cannot come from the settings object the window works on.
        organizer::SetOrganizerDefaults(stored);
        QVERIFY(organizer::ReadOrganizerSettings(stored).ok());
        QVERIFY(stored.AutoSave);
        QCOMPARE(stored.VarName, QByteArray("Bob"));
        QCOMPARE(stored.HotKeyValue, std::int32_t(organizer::hotKeyCodeAt(1)));
        // OK with nothing changed closes without another write.
        form_->btnOK()->click();
        QVERIFY(!form_->isVisible());
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), before + 1);
    }

    // "Hide node icons" takes the images off the tree at Apply and puts them back, the
    // rows following with their height; the stored setting holds at the next start.
    void hideNodeIconsAppliesAtOnce() {
        // The lambda captures this and looks up main_ on each call, so it also works for the new
        // main window created further down.
        const auto nodeIcon = [this] {
            const organizer::NodeId top = main_->tree().root();
            return main_->treePane().model()->indexOf(top).data(Qt::DecorationRole).value<QIcon>();
        };
        // Asks the view for the rectangle of the root row, which needs the main window to be shown
        // and laid out. That is why the window is shown and awaited first.
        const auto rowHeight = [this] {
            QTreeView* view = main_->treeView();
            return view->visualRect(main_->treePane().model()->indexOf(main_->tree().root()))
                .height();
        };
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_));
        QVERIFY(!settings().HideIcons);
        QVERIFY(!nodeIcon().isNull());
        // A 5-point menu font: 12 pixels a row, 18 while icons are shown.
        settings().menuFont.sizePercent = organizer::menuFontPercentAt(0);
        showForm();
        showPanel(0);
        click(c().cbHideIcons);
        apply();
        QVERIFY(c().cbHideIcons->isChecked());
        QVERIFY(settings().HideIcons);
        QVERIFY(nodeIcon().isNull());
        QCOMPARE(main_->treeView()->font().pointSize(), 5);
        // The view lays out its rows later, through the event loop, so the height is polled. The
        // next line pins the computed height to its number.
        QTRY_COMPARE(rowHeight(), organizer::treeRowHeight(5, false));
        QCOMPARE(rowHeight(), 12);
        click(c().cbHideIcons);
        apply();
        QVERIFY(!nodeIcon().isNull());
        QTRY_COMPARE(rowHeight(), organizer::kMinIconRowHeight);

        // The third click leaves the icons hidden and stored that way, which is the state the new
        // start below has to pick up.
        click(c().cbHideIcons);
        apply();
        form_->hide();
        // The old windows are destroyed before new ones are created on the same buses. form_ is
        // set to null in between, so that cleanup() would not touch a destroyed form.
        windows_.reset();
        form_ = nullptr;
        MainFormServices services;
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        main_ = windows_->MainForm.get();
        form_ = &windows_->SettingsForm.get();
        QVERIFY(settings().HideIcons);
        QVERIFY(!main_->treePane().nodeIconsShown());
        QVERIFY(nodeIcon().isNull());
        // The new main window has not been shown, so the height is asked from the pane instead of
        // being measured in the view.
        QCOMPARE(main_->treePane().rowHeight(), 12);
    }

    // A start whose key lacks values writes the whole set back; when the store takes no
    // writes (a read-only mount), that is told as every failed settings write is, and
    // the stored values are read all the same.
    void refusedWriteBackAtStartIsTold() {
        WAYFOLD_SMALL_DISK(disk, 256);
        // The windows from init() go first, because destroying them writes the settings, and that
        // has to reach the old store while it is still in place.
        form_->hide();
        windows_.reset();
        form_ = nullptr;
        main_ = nullptr;
        // Runs on every way out, including a QVERIFY that returns early. It is declared after the
        // disk, so the disk is writable again before it is destroyed.
        const auto writable = qScopeGuard([&] { disk.setReadOnly(false); });
        const wayfold_test::StoreMovedTo store(disk.filePath("registry.db"));
        // Puts a single value into the new store. All the others are missing, so the next start
        // has to write the set back.
        QVERIFY(organizer::WriteSettingString(QStringLiteral("VarName"), "Bob"));
        // Closes the open store, so the next access opens the file again on the disk that is
        // read-only by then.
        platform::RegistryKey::closeStore();
        QVERIFY(disk.setReadOnly(true));
        box_test::clear();

        MainFormServices services;
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        main_ = windows_->MainForm.get();
        form_ = &windows_->SettingsForm.get();
        // Exactly one box is expected although many values are missing: the failure is told once
        // and not for each value.
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        QVERIFY2(
            box_test::last().text.startsWith(QStringLiteral("The settings could not be saved")),
            qPrintable(box_test::last().text));
        // The box names the store file, so the user can see which place refused the write.
        QVERIFY2(box_test::last().text.contains(disk.filePath("registry.db")),
                 qPrintable(box_test::last().text));
        QCOMPARE(settings().VarName, QByteArray("Bob"));
    }

    // A write that the store refuses ends the writing: Apply and the close say so, and
    // the launcher is not told to re-read settings that are not in the key.
    void failingSettingsWriteIsReported() {
        // Makes the write of this one value fail while others go through. The fault takes the name
        // in lower case; the box below shows it as "ProxyPort".
        QVERIFY(wayfold_test::failStoreWritesOf("proxyport", "disk full"));
        showForm();
        showPanel(3);
        // The two edits lie on either side of the failing value: VarName is written before
        // ProxyPort and ProxyUserName after it. That shows where the writing stopped.
        type(c().edtName, QStringLiteral("Bob"));
        showPanel(2);
        type(c().edtProxyUserName, QStringLiteral("carol"));
        const int before = buses_->sentByUtility(Message::RereadConfig);
        apply();
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        QVERIFY(
            box_test::last().text.startsWith(QStringLiteral("The settings could not be saved")));
        QVERIFY(box_test::last().text.contains(QStringLiteral("ProxyPort")));
        QVERIFY(box_test::last().text.contains(QStringLiteral("disk full")));
        // An announcement would make the launcher read a key that holds just part of the changes.
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), before);
        // The values before the failing one are written, the later ones are not.
        QCOMPARE(storedString(QStringLiteral("VarName")), QByteArray("Bob"));
        // A user name that was never written satisfies this as well as an older one: it matters
        // only that the new one is absent.
        QVERIFY(storedString(QStringLiteral("ProxyUserName")) != "carol");
        form_->hide();

        // The box from Apply is dropped here, so the one found after the reset must come from the
        // write made while the windows are destroyed. The fault is still in force then.
        box_test::clear();
        windows_.reset();
        form_ = nullptr;
        QCOMPARE(box_test::records().size(), 1);
        QVERIFY(box_test::last().text.contains(QStringLiteral("ProxyPort")));

        // Once the store takes writes again, nothing is reported.
        QVERIFY(wayfold_test::restoreStoreWrites());
        MainFormServices services;
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        main_ = windows_->MainForm.get();
        form_ = &windows_->SettingsForm.get();
        box_test::clear();
        windows_.reset();
        form_ = nullptr;
        QVERIFY(box_test::records().isEmpty());
    }

    // Cancel must neither store nor announce, and it must turn Apply off again. The typed text may
    // not survive in the edit either.
    void cancelKeepsTheSettings() {
        showForm();
        showPanel(3);
        type(c().edtEmail, QStringLiteral("x@y"));
        QVERIFY(form_->btnApply()->isEnabled());
        const int before = buses_->sentByUtility(Message::RereadConfig);
        form_->btnCancel()->click();
        QVERIFY(!form_->isVisible());
        QVERIFY(!form_->btnApply()->isEnabled());
        QVERIFY(settings().VarEmail.isEmpty());
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), before);
        // The second showing fills the edits from the settings again, so the abandoned "x@y" is
        // gone.
        showForm();
        QVERIFY(c().edtEmail->text().isEmpty());
    }

    void dependentControls() {
        // These are set before the showing so that the controls start out checked; otherwise the
        // clicks below could not show that they get cleared.
        settings().SmartTile = true;
        settings().UseSameBackGround = true;
        settings().UseColorsInEditor = true;
        showForm();
        showPanel(0, 0);
        QVERIFY(c().cbSmartTile->isEnabled());
        // Choosing not to tile both clears and disables the smart tiling box, so no checked box
        // remains that has no effect.
        click(c().cbDoNotTile);
        QVERIFY(!c().cbSmartTile->isChecked());
        QVERIFY(!c().cbSmartTile->isEnabled());

        showPanel(1);
        click(c().cbNoColors);
        // Switching colours off moves the choice back to rbSyntax, although the settings had
        // selected the other radio button, and then locks it.
        QVERIFY(c().rbSyntax->isChecked());
        QVERIFY(!c().cbSameBkgr->isChecked());
        QVERIFY(!c().rbSyntax->isEnabled());
        QVERIFY(!c().cbSameBkgr->isEnabled());
        QVERIFY(!c().cbTAB2Space->isEnabled());
        // The tab conversion and its width become available once tabs are allowed.
        click(c().cbAllowTAB);
        QVERIFY(c().cbTAB2Space->isEnabled());
        QVERIFY(c().cbSpacePerTAB->isEnabled());

        showPanel(2);
        QVERIFY(!c().edtProxyHostName->isEnabled());
        c().cbProxyType->setFocus();
        // The End key picks the last proxy type, index 2, and with it the host, the password and
        // the port arrows become usable.
        QTest::keyClick(c().cbProxyType, Qt::Key_End);
        QCOMPARE(c().cbProxyType->currentIndex(), 2);
        QVERIFY(c().edtProxyHostName->isEnabled());
        QVERIFY(c().edtProxyPwd->isEnabled());
        QVERIFY(c().udProxyPort.box->isEnabled());

        showPanel(0, 1);
        QVERIFY(!c().cbStartupDelay->isEnabled());
        click(c().cbRunOnStart);
        QVERIFY(c().cbStartupDelay->isEnabled());
    }

    // The first two rows step by one. The last two stand at the ends of the valid range, 1 to
    // 65535, where the arrow must stop and not wrap round or go outside.
    void upDownSteps_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("after");
        QTest::newRow("one up") << "8080" << true << "8081";
        QTest::newRow("one down") << "8080" << false << "8079";
        QTest::newRow("top stays") << "65535" << true << "65535";
        QTest::newRow("bottom stays") << "1" << false << "1";
    }
    void upDownSteps() {
        QFETCH(QString, port);
        QFETCH(bool, up);
        QFETCH(QString, after);
        settings().ProxyType = 2;
        settings().ProxyPort = port.toInt();
        showForm();
        showPanel(2);
        // The focus stays elsewhere: the click alone is the change.
        form_->tvSettings()->setFocus();
        QToolButton* arrow = up ? c().udProxyPort.up : c().udProxyPort.down;
        QTest::mouseClick(arrow, Qt::LeftButton);
        QCOMPARE(c().edtProxyPort->text(), after);
        // A step at the end of the range changes nothing, so Apply must stay off there. For 8080
        // and up, "8081" differs from "8080", so it must be on.
        QCOMPARE(form_->btnApply()->isEnabled(), after != port);
        if (after != port) {
            apply();
            QCOMPARE(settings().ProxyPort, after.toInt());
        }
    }

    void invalidPortIsReportedAndBlocksApply() {
        settings().ProxyType = 2;
        showForm();
        showPanel(2);
        // 0 is one below the lowest valid port.
        type(c().edtProxyPort, QStringLiteral("0"));
        // Leaving for Cancel does not check.
        c().edtProxyHostName->setFocus();
        // Moving the focus away triggers the check, and its box and the return of the focus arrive
        // through the event loop, so both are polled.
        QTRY_VERIFY(anyBoxContains(QStringLiteral("Port number '0' is invalid.")));
        QTRY_VERIFY(c().edtProxyPort->hasFocus());
        // The refused number comes back selected, so that the next key replaces it.
        QCOMPARE(c().edtProxyPort->selectedText(), QStringLiteral("0"));
        box_test::clear();
        const int before = buses_->sentByUtility(Message::RereadConfig);
        // Leaving for another control is checked again and gives exactly one more box.
        c().cbProxyType->setFocus();
        QTRY_COMPARE(box_test::records().size(), 1);
        // Both buttons are pressed with the invalid port still in the edit: nothing may be stored
        // or announced, and OK may not close the window.
        form_->btnApply()->click();
        form_->btnOK()->click();
        QVERIFY(form_->isVisible());
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), before);
        // Still the value from before the edit, 8080.
        QCOMPARE(settings().ProxyPort, 8080);
        // Apply pressed while the edit still has the focus reports it too.
        box_test::clear();
        c().edtProxyPort->setFocus();
        QTRY_VERIFY(c().edtProxyPort->hasFocus());
        // Lets the checks still pending from the earlier focus changes run out. The records are
        // then cleared, so the box found below belongs to the Apply press.
        QCoreApplication::processEvents();
        box_test::clear();
        form_->btnApply()->click();
        QVERIFY(anyBoxContains(QStringLiteral("Enter the number within the range 1-65535")));
        // Once the number is valid the block is lifted, and the same button stores it.
        type(c().edtProxyPort, QStringLiteral("3128"));
        apply();
        QCOMPARE(settings().ProxyPort, 3128);
    }

    void leavingThePortForCancelIsNotChecked() {
        settings().ProxyType = 2;
        showForm();
        showPanel(2);
        // Above the upper limit of 65535, so any check made here would raise a box.
        type(c().edtProxyPort, QStringLiteral("99999"));
        form_->btnCancel()->setFocus();
        // Two rounds of events, so that a check queued by the focus change, or by its handling,
        // would have run before the records are looked at.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(box_test::records().isEmpty());
        form_->btnCancel()->click();
        QCOMPARE(settings().ProxyPort, 8080);
    }

    void passwordTypedIsStoredEnciphered() {
        settings().ProxyType = 2;
        showForm();
        showPanel(2);
        type(c().edtProxyPwd, QStringLiteral("pa55"));
        apply();
        const QByteArray first = settings().ProxyPwd;
        // The settings object must hold the enciphered form, and the key must hold the very same
        // text.
        QVERIFY(organizer::IsStoredPasswordText(first));
        QCOMPARE(storedString(QStringLiteral("ProxyPwd")), first);
        QCOMPARE(*organizer::DecryptStoredPassword(first), QByteArray("pa55"));
        // After Apply the edit still shows the plain password, so a further Apply in this showing
        // has it at hand.
        QCOMPARE(c().edtProxyPwd->text(), QStringLiteral("pa55"));
        // A second Apply in the same showing keeps the same password.
        type(c().edtProxyUserName, QStringLiteral("u"));
        // Just the user name was edited. The deciphered value is compared and not the stored text,
        // so enciphering the password again would be allowed.
        apply();
        QCOMPARE(*organizer::DecryptStoredPassword(settings().ProxyPwd), QByteArray("pa55"));
        // With an empty text type() merely selects the old password; the Backspace that follows is
        // what deletes it.
        type(c().edtProxyPwd, QString());
        QTest::keyClick(c().edtProxyPwd, Qt::Key_Backspace);
        apply();
        // A cleared password is stored as well, and it reads back as empty.
        QCOMPARE(*organizer::DecryptStoredPassword(settings().ProxyPwd), QByteArray());
    }

    void passwordNotEditedIsKept() {
        // Made with another key or damaged: not shown, and not overwritten.
        const QByteArray foreign(2048, 'A');
        // This text cannot be deciphered, so the edit is expected to stay empty.
        settings().ProxyPwd = foreign;
        showForm();
        QVERIFY(c().edtProxyPwd->text().isEmpty());
        showPanel(3);
        // A change on another page makes an Apply possible. The empty password edit was not
        // touched, so it must not replace the stored text, neither in memory nor in the key.
        type(c().edtPhone, QStringLiteral("1"));
        apply();
        QCOMPARE(settings().ProxyPwd, foreign);
        QCOMPARE(storedString(QStringLiteral("ProxyPwd")), foreign);
    }

    void overlongPasswordIsRefused() {
        settings().ProxyType = 2;
        // Kept to show that the refused password leaves the old stored form unchanged.
        const QByteArray stored = *organizer::EncryptStoredPassword(QByteArray("old"));
        settings().ProxyPwd = stored;
        showForm();
        showPanel(2);
        c().edtProxyPwd->setFocus();
        c().edtProxyPwd->selectAll();
        // 512 characters: one more than the stored form takes.
        c().edtProxyPwd->insert(QString(512, QLatin1Char('p')));
        QVERIFY(form_->btnApply()->isEnabled());
        const int before = buses_->sentByUtility(Message::RereadConfig);
        form_->btnApply()->click();
        QVERIFY(anyBoxContains(QStringLiteral("at most 511 characters")));
        QCOMPARE(settings().ProxyPwd, stored);
        QCOMPARE(buses_->sentByUtility(Message::RereadConfig), before);
        // OK is held back in the same way, so the user can shorten the password in the open
        // window.
        form_->btnOK()->click();
        QVERIFY(form_->isVisible());
        // 511 characters are taken and read back whole.
        c().edtProxyPwd->selectAll();
        c().edtProxyPwd->insert(QString(511, QLatin1Char('p')));
        apply();
        QCOMPARE(*organizer::DecryptStoredPassword(settings().ProxyPwd), QByteArray(511, 'p'));
    }

    void missingDoubleClickActionFallsBackToTheFirst() {
        // The settings name an action that the list does not offer here, so it is not found and
        // the first entry is shown.
        settings().DblClickActionStr = "start CygWin";
        showForm();
        QCOMPARE(c().cbDoubleClickAction->findText(QStringLiteral("start CygWin")), -1);
        QCOMPARE(c().cbDoubleClickAction->currentIndex(), 0);
        showPanel(3);
        // Any change will do; it enables Apply, which then stores the text of the entry shown in
        // place of the missing action.
        type(c().edtMobile, QStringLiteral("2"));
        apply();
        QCOMPARE(storedString(QStringLiteral("DblClickActionStr")),
                 QByteArray("open Configuration window"));
    }

    // The panel works on the form's own highlighter, ZYM4(), while the main window keeps using
    // macroHighlighter(). Edits reach the second one at Apply and not before.
    void highlighterEditsTheCopyUntilApply() {
        showForm();
        showPanel(1);
        click(c().rbUseColorInEditor);
        showPanel(1, 0);
        HighlighterPanel& panel = form_->highlighterPanel();
        // The highlighter page itself is open here, so this shows that the group is hidden by the
        // choice of rbUseColorInEditor and not by its page. Choosing rbSyntax brings it back.
        QVERIFY(!panel.group()->isVisibleTo(form_));
        showPanel(1);
        click(c().rbSyntax);
        showPanel(1, 0);
        QVERIFY(panel.group()->isVisibleTo(form_));

        TSynZYMacroSyn* zym1 = main_->macroHighlighter();
        const int keyStyle = zym1->attribute(TSynZYMacroSyn::KeyAttri).style;
        panel.selectElement(0); // "Reserved word"
        QCheckBox* bold = panel.styleBox(0);
        QVERIFY(bold->isEnabled());
        click(bold);
        // Bit 0 of the style is bold, so "^ 1" is the expected effect of one click whatever the
        // style was before. The line below checks that the main window's highlighter has not
        // followed yet.
        QCOMPARE(form_->ZYM4()->attribute(TSynZYMacroSyn::KeyAttri).style, keyStyle ^ 1);
        QCOMPARE(zym1->attribute(TSynZYMacroSyn::KeyAttri).style, keyStyle);

        // The active-line colour (element 11) has no style and a colour of the sample's.
        panel.selectElement(11);
        QVERIFY(!bold->isEnabled());
        // Replaces the colour dialog by a fixed answer, so no window waits for input.
        panel.chooseColor = [](const QColor&) { return QColor(1, 2, 3); };
        click(panel.changeColorButton());
        QCOMPARE(panel.sampleColors().activeLine, QColor(1, 2, 3));
        // White space has no colour to choose, so the button is off for it.
        panel.selectElement(3); // "WhiteSpace"
        QVERIFY(!panel.changeColorButton()->isEnabled());

        apply();
        QCOMPARE(zym1->attribute(TSynZYMacroSyn::KeyAttri).style, keyStyle ^ 1);
        // The colour is stored with red in the lowest byte: QColor(1, 2, 3) becomes 3 * 65536 + 2
        // * 256 + 1, which is 0x030201.
        QCOMPARE(settings().EditorActLineColor, 0x030201u);

        // Reset after Yes: the defaults on the copy, and Apply is on.
        box_test::answer(BoxResult::Yes);
        click(panel.resetButton());
        // The default for reserved words is bold alone, in dark blue, whatever was applied before.
        // The list also goes back from element 3 to element 0.
        QCOMPARE(form_->ZYM4()->attribute(TSynZYMacroSyn::KeyAttri).style, 1);
        QCOMPARE(form_->ZYM4()->attribute(TSynZYMacroSyn::KeyAttri).foreground, QColor(0, 0, 128));
        QCOMPARE(panel.currentElement(), 0);
        QVERIFY(form_->btnApply()->isEnabled());
    }

    void pathsAreMarkedWarnedAndStored() {
        const QString folder = wayfold_test::sandboxFolder() + QStringLiteral("/paths");
        // Removes what an earlier run may have left, so that none.tpl and zyview.exe surely do not
        // exist.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QString templates = folder + QStringLiteral("/mine.tpl");
        QFile file(templates);
        // Creates an empty file: for this test it is enough that the path exists.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray oldTemplates = settings().TemplateFile;
        showForm();
        showPanel(1, 1);
        // The marker has to appear while typing, before any Apply.
        type(c().edtPath2Templates, folder + QStringLiteral("/none.tpl"));
        QVERIFY(c().lbInvalidTPLPath->isVisibleTo(form_));
        showPanel(2, 0);
        type(c().edtPath2Zentyr, folder + QStringLiteral("/zyview.exe"));
        QVERIFY(c().lbInvalidZentyrPath->isVisibleTo(form_));
        apply();
        QVERIFY(anyBoxContains(QStringLiteral("Cannot load templates. Template file not found.")));
        QVERIFY(anyBoxContains(QStringLiteral("invalid path to zyview.exe")));
        // The two paths are treated differently: a missing template file keeps the previous
        // setting, as the templates could not be loaded from it.
        QCOMPARE(settings().TemplateFile, oldTemplates);
        // An invalid path is stored anyway.
        QCOMPARE(settings().Path2Zentyr, QFile::encodeName(folder + QStringLiteral("/zyview.exe")));

        // Browse puts the chosen file into the edit.
        form_->setOpenDialogRunner([&](QFileDialog&) { return templates; });
        showPanel(1, 1);
        click(c().btnBrowseTemplate);
        QVERIFY(!c().lbInvalidTPLPath->isVisibleTo(form_));
        // The first Apply has left the same text in the records, which would defeat the check at
        // the end.
        box_test::clear();
        apply();
        QCOMPARE(settings().TemplateFile, QFile::encodeName(templates));
        QVERIFY(!anyBoxContains(QStringLiteral("Template file not found")));
    }

    void editorNotInstalledHidesItsMarker() {
        // A path that does not exist, with the editor not marked as absent, so the marker is shown
        // at first.
        settings().Path2ZYSEditor = "/nowhere/ZYSEdit.exe";
        settings().ZYSEditNotInstalled = false;
        showForm();
        showPanel(2, 1);
        QVERIFY(c().lbInvalidZYSEditorPath->isVisibleTo(form_));
        // Ticking the box hides the marker and locks the edit. The path is still wrong, yet Apply
        // must not warn about it.
        click(c().cbNoChecks4ZYSEdit);
        QVERIFY(!c().lbInvalidZYSEditorPath->isVisibleTo(form_));
        QVERIFY(!c().edtPath2ZYSEditor->isEnabled());
        apply();
        QVERIFY(settings().ZYSEditNotInstalled);
        QVERIFY(!anyBoxContains(QStringLiteral("zysedit.exe")));
    }

    void associationAndAutorunSwitches() {
        const QByteArray extension = organizer::kConnectionFileExtension;
        showForm();
        QVERIFY(!c().cbAssociateExt->isChecked());
        // No page is selected here: the click works because the General page is the one open at
        // the first showing.
        click(c().cbAssociateExt);
        showPanel(0, 1);
        click(c().cbRunOnStart);
        apply();
        // Looks at the association and the autostart entry themselves, not at the check boxes.
        QVERIFY(organizer::FileAssociationPresent(extension, organizer::launcherCommand()));
        QVERIFY(organizer::AutorunEntryPresent());
        // Cancel after an Apply does not take back what was applied, as the next showing confirms.
        form_->btnCancel()->click();

        showForm();
        QVERIFY(c().cbAssociateExt->isChecked());
        QVERIFY(c().cbRunOnStart->isChecked());
        showPanel(0);
        click(c().cbAssociateExt);
        showPanel(0, 1);
        click(c().cbRunOnStart);
        // Apply with both boxes cleared has to remove the two entries again.
        apply();
        QVERIFY(!organizer::FileAssociationPresent(extension, organizer::launcherCommand()));
        QVERIFY(!organizer::AutorunEntryPresent());
    }

    // Success needs both a good status and a page with content. The 502 row has a body and the
    // empty row has status 200, so neither sign alone is enough.
    void connectionTest_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<bool>("success");
        QTest::newRow("home page") << 200 << QByteArray("<html>home</html>") << false << true;
        // An error page has a body too.
        QTest::newRow("error page")
            << 502 << QByteArray("<html>bad gateway</html>") << false << false;
        QTest::newRow("empty page") << 200 << QByteArray() << false << false;
        // Status and body do not matter in this row, because the address tested is a free port and
        // not the server's.
        QTest::newRow("closed port") << 200 << QByteArray("x") << true << false;
    }
    void connectionTest() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, closedPort);
        QFETCH(bool, success);
        launcher_test::LoopbackHttpServer server;
        server.status = status;
        server.body = body;
        const QString site =
            closedPort
                ? QStringLiteral("http://127.0.0.1:%1/").arg(wayfold_test::freeLoopbackPort())
                : server.base();
        // Stored after the windows were created. The test contacts the site in the store now,
        // whereas the button's caption keeps the one from the start.
        QVERIFY(organizer::WriteSettingString(QStringLiteral("UpdateSite"), site.toLatin1()));
        showForm();
        showPanel(2);
        click(c().btnTest);
        // The request runs through the event loop, so its result box is awaited, for up to 30
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!box_test::records().isEmpty(), 30000);
        const platform::BoxRecord box = box_test::last();
        QCOMPARE(box.text, QStringLiteral("Connection to 127.0.0.1 ") +
                               (success ? QStringLiteral("was established SUCCESSFULLY.")
                                        : QStringLiteral("FAILED.")));
        QCOMPARE(box.kind, success ? platform::BoxKind::Information : platform::BoxKind::Warning);
        // The button must be usable for another try, after a failure as well.
        QVERIFY(c().btnTest->isEnabled());
        // Testing is not a change.
        QVERIFY(!form_->btnApply()->isEnabled());
    }

    // Through Debian's tinyproxy with basic authentication, with the values typed into
    // the window (nothing stored).
    void connectionTestThroughARealProxy() {
        wayfold_test::Tinyproxy proxy;
        // Skips rather than fails where the proxy program is not available.
        if (!proxy.start("wayuser", "pr0xy-pass"))
            QSKIP("tinyproxy is not installed or did not start");
        launcher_test::LoopbackHttpServer server;
        // The page needs some content, because an empty one counts as a failed test.
        server.body = "<html>home</html>";
        QVERIFY(
            organizer::WriteSettingString(QStringLiteral("UpdateSite"), server.base().toLatin1()));
        showForm();
        showPanel(2);
        // The values go straight into the controls and Apply is not pressed, so the connection
        // test has to read them from the window.
        c().cbProxyType->setCurrentIndex(2);
        c().edtProxyHostName->setText(QStringLiteral("127.0.0.1"));
        c().edtProxyPort->setText(QString::number(proxy.port));
        c().edtProxyUserName->setText(QStringLiteral("wayuser"));
        c().edtProxyPwd->setText(QStringLiteral("pr0xy-pass"));
        click(c().btnTest);
        QTRY_VERIFY_WITH_TIMEOUT(!box_test::records().isEmpty(), 30000);
        QVERIFY(box_test::last().text.endsWith(QStringLiteral("SUCCESSFULLY.")));
        // One request at the server shows that the proxy passed it on.
        QCOMPARE(server.requests.size(), 1);

        box_test::clear();
        c().edtProxyPwd->setText(QStringLiteral("wrong"));
        click(c().btnTest);
        QTRY_VERIFY_WITH_TIMEOUT(!box_test::records().isEmpty(), 30000);
        QVERIFY(box_test::last().text.endsWith(QStringLiteral("FAILED.")));
        // Still one: with the wrong password the proxy turned the request away before it reached
        // the server.
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(settings().ProxyPwd.isEmpty());
    }

    // The enabled states combine three things: whether text is selected, whether the edit may be
    // changed or copied from, and whether the clipboard text suits it.
    void editPopupMenu_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("selectAll");      // the text is selected first
        QTest::addColumn<QList<bool>>("enabled"); // Cut, Copy, Paste, Select all
        QTest::newRow("port takes a number")
            << "edtProxyPort"
            << "3128" << false << QList<bool>{false, false, true, true};
        QTest::newRow("port refuses text")
            << "edtProxyPort"
            << "abc" << false << QList<bool>{false, false, false, true};
        // 0 is a number but lies outside the port range, so Paste is off. Everything is selected
        // already, which turns Select all off and Cut and Copy on.
        QTest::newRow("port refuses 0") << "edtProxyPort"
                                        << "0" << true << QList<bool>{true, true, false, false};
        QTest::newRow("host takes any text")
            << "edtProxyHostName"
            << "abc" << true << QList<bool>{true, true, true, false};
        QTest::newRow("password never to the clipboard")
            << "edtProxyPwd"
            << "abc" << true << QList<bool>{false, false, true, false};
        // Copying is all that this edit allows, even though it is disabled.
        QTest::newRow("read-only user") << "edtUser"
                                        << "abc" << true << QList<bool>{false, true, false, false};
    }
    void editPopupMenu() {
        QFETCH(QString, edit);
        QFETCH(QString, clipboard);
        QFETCH(bool, selectAll);
        QFETCH(QList<bool>, enabled);
        settings().ProxyType = 2;
        settings().ProxyHostName = "proxy";
        settings().ProxyPwd = *organizer::EncryptStoredPassword(QByteArray("pw"));
        showForm();
        auto* line = form_->findChild<QLineEdit*>(edit);
        QVERIFY(line);
        // The selection is set explicitly both ways, since showing the form may leave an edit with
        // its text selected.
        if (selectAll)
            line->selectAll();
        else
            line->deselect();
        // Filled before the menu is requested, because the state of Paste depends on what the
        // clipboard holds.
        QApplication::clipboard()->setText(clipboard);
        QMenu* menu = form_->editPopupMenu(line);
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0]->text(), QStringLiteral("Cut"));
        QCOMPARE(items[3]->text(), QStringLiteral("Select all"));
        for (int i = 0; i < 4; ++i)
            QVERIFY2(items[i]->isEnabled() == enabled[i], qPrintable(items[i]->text()));
        // Where Paste is offered it is also carried out: the selected text is replaced by the
        // clipboard's, and that counts as a change by the user.
        if (items[2]->isEnabled()) {
            line->selectAll();
            items[2]->trigger();
            QCOMPARE(line->text(), clipboard);
            QVERIFY(form_->btnApply()->isEnabled());
        }
    }

    void settingsCommandShowsTheWindowModally() {
        main_->show();
        bool seen = false;
        // trigger() returns only when the modal window closes, so the checks are queued beforehand
        // and run inside the window's own event loop. The Cancel click there ends it; without that
        // click the test would hang.
        QTimer::singleShot(0, form_, [&] {
            seen = form_->isVisible() && form_->isModal();
            form_->btnCancel()->click();
        });
        main_->commands().action(organizer::Command::Settings)->trigger();
        // Stays false if the window was not visible and modal when the queued function ran.
        QVERIFY(seen);
        QVERIFY(!form_->isVisible());
        main_->hide();
    }
};

WAYFOLD_TEST(SettingsFormTest)
#include "tst_settings_form.moc"
