/*
 * Drives the editor window through its macro services and checks what a user would notice: the
 * template menu, text insertion, the completion list, help topics and web links. The tests share
 * one temporary directory, and init() puts its files and the registry key back to a known state
 * before a test runs. Settings have to be in the registry before start() builds the window, so a
 * test that needs other settings closes the window and starts again. Message boxes, help calls and
 * opened pages are recorded, and the tests compare those records.
 */
#include "tests/editor/program_folder.h"
#include "tests/editor/window_fixture.h"
#include "tests/support/wayfold_test.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/about_texts.h"
#include "editor/core/editing_services.h"
#include "editor/core/editor_settings.h"
#include "editor/ribbon/ribbon_builder.h"
#include "editor/services/macro_services.h"
#include "organizer/shared-ui/completion_popup.h"
#include "platform/help_viewer.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/split_menu.h"

#include <QAction>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

using namespace zysedit;
namespace box_test = platform::box_test;
namespace help_test = platform::help_test;

class TestMacroServicesWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString templates_;
    QString interpreter_;
    std::unique_ptr<TfrmMain> form_;

    QAction* action(const char* name) { return form_->commands().action(name); }
    QsciScintilla* memo() { return form_->Memo1(); }
    MacroServices& services() { return form_->macroServices(); }
    QAction* templateItem(const QString& name) {
        return services().templatesMenu()->findChild<QAction*>(name);
    }
    // A separator without text is listed as "-", while one that carries text is listed by its
    // object name like an ordinary item, so the result shows both order and grouping.
    QStringList menuItems() {
        QStringList names;
        for (QAction* each : services().templatesMenu()->actions())
            names << (each->isSeparator() && each->text().isEmpty() ? QStringLiteral("-")
                                                                    : each->objectName());
        return names;
    }
    // The parent folder is created first, as Zentyr/ does not exist at the beginning. A failed
    // QVERIFY leaves just this helper: the test is marked as failed, but the caller runs on.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // Boxes raised while the window starts are dropped, so a later look at the records sees what
    // the test itself caused.
    void start() {
        editor_test::startWindow(form_, {}, true);
        box_test::clear();
    }

private slots:
    void initTestCase() {
        templates_ = dir_.filePath("zymacro.tpl");
        interpreter_ = dir_.filePath("Zentyr/zyrun.exe");
        writeFile(interpreter_, "stand-in");
        QVERIFY(
            QFile::copy(wayfold_test::fixturePath("KeyFile.ini"), dir_.filePath("KeyFile.ini")));
    }
    // The old key is deleted before the two paths are written, or they would be lost with it. The
    // template file is written afresh because savingTheTemplateFileReloadsTheMenu changes and then
    // removes it.
    void init() {
        box_test::clear();
        help_test::clear();
        (void)platform::RegistryKey::deleteKey(kEditorKeyPath);
        editor_test::useProgramFolder(dir_.path());
        platform::RegistryKey key(kEditorKeyPath, true);
        QVERIFY(key.writeString("TemplateFile", templates_.toUtf8()));
        QVERIFY(key.writeString("Path2Zentyr", interpreter_.toUtf8()));
        // The literal breaks off after \x9F because the "e" that follows is a hexadecimal digit
        // and would be read as part of the escape.
        writeFile(templates_, "\xEF\xBB\xBF[MACRO_TEMPLATE Login][HINT Logs in]\r\n"
                              "connect 'host'\r\n"
                              "[MACRO_TEMPLATE SEPARATOR]\r\n"
                              "[MACRO_TEMPLATE Gr\xC3\xBC\xC3\x9F"
                              "e]\r\n"
                              "sendln 'hi'\r\nwait 1\r\n"
                              "[MACRO_TEMPLATE Empty]\r\n");
        // completionFromSynComp and keywordAndContentsHelp create these files in the shared
        // folder; a leftover would spoil the missing-file cases they begin with.
        QFile::remove(dir_.filePath("SynComp.pro"));
        QFile::remove(dir_.filePath("Zentyr/zentyr.chm"));
    }
    void cleanup() { editor_test::closeWindow(form_); }

    void templateMenuFromTheFile() {
        start();
        QVERIFY(action("dxTemplates")->isEnabled());
        QVERIFY(platform::SplitMenu::isSplitButton(action("dxTemplates")));
        QCOMPARE(action("dxTemplates")->menu(), services().templatesMenu());
        // The SEPARATOR header becomes a line in the menu without using up a number, so the
        // template after it is MnTemplate2 and the empty one MnTemplate3.
        QCOMPARE(menuItems(), (QStringList{"dxTemplatesSeparator", "MnTemplate1", "-",
                                           "MnTemplate2", "MnTemplate3"}));
        QAction* login = templateItem("MnTemplate1");
        QCOMPARE(login->text(), QStringLiteral("Login"));
        QCOMPARE(login->toolTip(), QStringLiteral("Logs in"));
        QCOMPARE(login->property("keyTip").toString(), QStringLiteral("T1"));
        QCOMPARE(templateItem("MnTemplate2")->text(), QStringLiteral("Gr\u00FC\u00DFe"));
        // A body runs up to the next header and keeps its line breaks. The separator has no entry,
        // so index 0 belongs to MnTemplate1, and a header with nothing after it gives an empty
        // string.
        QCOMPARE(services().templateBodies(),
                 (QStringList{"connect 'host'\r\n", "sendln 'hi'\r\nwait 1\r\n", ""}));

        // In the application menu the item's text opens the template file itself.
        auto* menu = qobject_cast<platform::SplitMenu*>(form_->ribbonParts().applicationMenu);
        QVERIFY(menu);
        menu->popup(form_->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(menu->isVisible());
        const QRect item = menu->actionGeometry(action("dxTemplates"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(item.left() + 10, item.center().y()));
        QTRY_COMPARE(form_->document().currentFile(), templates_);
        QVERIFY(!menu->isVisible());
    }

    void insertsAtTheCaret() {
        start();
        memo()->setText(QStringLiteral("abcdef"));
        // setText() may leave the document modified; the state is cleared here so that the check
        // after the trigger proves the insertion sets it.
        form_->document().UpdateTitle(false);
        // Column 1: the body, then a line break.
        memo()->setCursorPosition(0, 0);
        templateItem("MnTemplate1")->trigger();
        QCOMPARE(memo()->text(), QStringLiteral("connect 'host'\r\n\r\nabcdef"));
        QVERIFY(form_->document().modified());
        QVERIFY(memo()->hasFocus());
        // Column 5 with a selection: a line break first, and the selection is gone.
        memo()->setText(QStringLiteral("abcdef"));
        memo()->setSelection(0, 4, 0, 6);
        templateItem("MnTemplate3")->trigger();
        // Removing "ef" leaves the caret at the end of "abcd". Then come the leading break, the
        // empty body and the closing break, hence two breaks. A single undo has to take back the
        // removal and the insertion together.
        QCOMPARE(memo()->text(), QStringLiteral("abcd\r\n\r\n"));
        memo()->undo();
        QCOMPARE(memo()->text(), QStringLiteral("abcdef"));
    }

    void savingTheTemplateFileReloadsTheMenu() {
        start();
        action("dxTemplates")->trigger(); // the item's text opens the file itself
        QCOMPARE(form_->document().currentFile(), templates_);
        memo()->append(QStringLiteral("[MACRO_TEMPLATE Added]\r\nbeep\r\n"));
        form_->document().UpdateTitle(true);
        QVERIFY(form_->document().save());
        QVERIFY(templateItem("MnTemplate4"));
        QCOMPARE(templateItem("MnTemplate4")->text(), QStringLiteral("Added"));
        // Numbering starts at 1 again on a reload, so a single MnTemplate1 shows that the old
        // items were replaced and not added to.
        QCOMPARE(menuItems().count(QStringLiteral("MnTemplate1")), 1);
        // A missing file disables the command and leaves the menu as it was.
        QFile::remove(templates_);
        services().LoadTemplateMenu();
        QVERIFY(!action("dxTemplates")->isEnabled());
        QVERIFY(templateItem("MnTemplate4"));
    }

    void completionFromSynComp() {
        start();
        QCOMPARE(services().completion()->itemCount(), 0);
        services().completion()->open();
        QCOMPARE(box_test::last().text,
                 QStringLiteral("SynComp.pro file not found. Completion Proposal is disabled."));
        QCOMPARE(box_test::last().kind, platform::BoxKind::Warning);
        editor_test::closeWindow(form_);

        // The line starting with ";" is no entry, which leaves two items. The lone \xE9 byte is
        // not valid UTF-8, so the list has to load as single-byte text.
        writeFile(dir_.filePath("SynComp.pro"),
                  "; list\r\nconnect::connect \xE9\r\nwait::wait\r\n");
        QVERIFY(platform::RegistryKey(kEditorKeyPath, true).writeInteger("SCPWidth", 420));
        start();
        QCOMPARE(services().completion()->itemCount(), 2);
        memo()->setFocus();
        QTRY_VERIFY(memo()->hasFocus());
        QTest::keyClicks(memo(), "co");
        services().completion()->open();
        QTRY_VERIFY(services().completion()->isOpen());
        QCOMPARE(services().completion()->list()->width(), 420);
        QCOMPARE(services().completion()->shownItems(), QList<int>{0});
        // Completing replaces the typed "co"; if the word were merely added, the text would read
        // "coconnect".
        services().completion()->complete();
        QCOMPARE(memo()->text(), QStringLiteral("connect"));
    }

    void keywordAndContentsHelp() {
        start();
        memo()->setText(QStringLiteral("connect 'x'\r\nnothing"));
        memo()->setFocus();
        QTRY_VERIFY(memo()->hasFocus());
        // Without the help file: the error box, and the context goes back to 0.
        memo()->setCursorPosition(0, 2);
        QTest::keyClick(memo(), Qt::Key_F1, Qt::AltModifier);
        QCOMPARE(box_test::last().text, emulatorHelpMissingText());
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        QCOMPARE(services().helpContext(), 0);

        const QString chm = dir_.filePath("Zentyr/zentyr.chm");
        writeFile(chm, "help");
        box_test::clear();
        QTest::keyClick(memo(), Qt::Key_F1, Qt::AltModifier | Qt::ShiftModifier);
        memo()->setCursorPosition(1, 3);
        QTest::keyClick(memo(), Qt::Key_F1, Qt::AltModifier); // no keyword: the contents
        QTest::keyClick(memo(), Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(memo(), Qt::Key_F1, Qt::ShiftModifier | Qt::ControlModifier); // nothing
        // Four presses leave three topics: 1020 for "connect" under the caret, then 0 twice, once
        // because "nothing" is no keyword and once for Shift+F1.
        QCOMPARE(help_test::shown(), (QStringList{chm + "#1020", chm + "#0", chm + "#0"}));
        QVERIFY(box_test::records().isEmpty());
        QCOMPARE(services().HelpContextOf(QStringLiteral("WAIT")), 1040);
        action("dxZentyrHelp")->trigger();
        QCOMPARE(help_test::shown().size(), 4);
        QCOMPARE(memo()->text(), QStringLiteral("connect 'x'\r\nnothing")); // F1 typed nothing
    }

    void webLinks() {
        start();
        QList<QUrl> opened;
        // Replacing the opener keeps a browser from starting. The lambda holds the local list by
        // reference, so no link may be triggered once this test has returned.
        services().openPage = [&opened](const QUrl& url) {
            opened << url;
            return true;
        };
        for (const char* name : {"dxHomePage", "dxDownloadPage", "dxSupportForum", "dxContactUs"})
            action(name)->trigger();
        for (const char* name : {"lbWebSite", "lbProducts", "lbZentyrMacroHelp", "lbZentyrProject"})
            form_->backstage()->findChild<QToolButton*>(name)->click();
        QCOMPARE(opened,
                 (QList<QUrl>{makerPage(WebPage::ProductPage), makerPage(WebPage::DownloadPage),
                              makerPage(WebPage::SupportForum), makerPage(WebPage::ContactPage),
                              makerPage(WebPage::Home), makerPage(WebPage::ProductList),
                              emulatorProjectPage(EmulatorPage::MacroCommandHelp),
                              emulatorProjectPage(EmulatorPage::ProjectPage)}));
    }
};

WAYFOLD_TEST(TestMacroServicesWindow)
#include "tst_macro_services_window.moc"
