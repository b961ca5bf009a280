// The editor's settings dialog: its rules as tables, then the dialog on the real main
// window: Apply only for the user's changes, Cancel that cancels, the preview following
// the colour choice, the reset question, and the association switch.
#include "tests/editor/program_folder.h"
#include "tests/support/wayfold_test.h"

#include "editor/commands/editor_commands.h"
#include "editor/core/association.h"
#include "editor/core/document.h"
#include "editor/core/editor_settings.h"
#include "editor/core/settings_dialog_rules.h"
#include "editor/main_form.h"
#include "editor/options/editor_options.h"
#include "editor/options/settings_dialog.h"
#include "organizer/shared-ui/smart_tab_keys.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "tests/editor/settings_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

using zymacro::TSynZYMacroSyn;

using namespace zysedit;
using platform::RegistryKey;
namespace box_test = platform::box_test;
using Syn = TSynZYMacroSyn;

// Tests the rules behind the dialog as plain functions: which controls an element enables, how the
// style and association bits combine, and which font a list selects. No window is created and no
// installed font is needed, so a failure here points at a rule and not at the wiring of the
// dialog.
class TestSettingsDialogRules : public QObject {
    Q_OBJECT
private slots:
    void elementControls_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("attribute");
        QTest::addColumn<bool>("boxes");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("underline");
        // Styles are sums of bold 1, italic 2 and underline 4. The identifier's 5 therefore ticks
        // bold and underline, and white space with 4 ticks underline only.
        QTest::newRow("reserved word")
            << 0 << 1 << int(Syn::KeyAttri) << true << true << true << false;
        QTest::newRow("identifier")
            << 1 << 5 << int(Syn::IdentifierAttri) << true << true << true << true;
        QTest::newRow("white space")
            << 3 << 4 << int(Syn::SpaceAttri) << true << false << false << true;
        QTest::newRow("operation")
            << 7 << 0 << int(Syn::SymbolAttri) << true << true << false << false;
        // The -1 marks an element that has no highlighter attribute. It has a colour but no style,
        // so even style 7, with all three bits set, must leave the boxes unticked and disabled.
        QTest::newRow("selection text") << 8 << 7 << -1 << false << true << false << false;
        QTest::newRow("background") << 11 << 7 << -1 << false << true << false << false;
        QTest::newRow("out of range")
            << 12 << 7 << int(Syn::KeyAttri) << false << false << false << false;
    }
    void elementControls() {
        QFETCH(int, index);
        QFETCH(int, style);
        QFETCH(int, attribute);
        QFETCH(bool, boxes);
        QFETCH(bool, colour);
        QFETCH(bool, bold);
        QFETCH(bool, underline);
        // The "out of range" row passes an index that names no element, so the element lookup is
        // skipped and only elementControlsFor is asked; it has to answer with everything off.
        if (index < kElementCount)
            QCOMPARE(settingsElement(index).attribute, attribute);
        const ElementControls controls = elementControlsFor(index, style);
        QCOMPARE(controls.styleBoxesEnabled, boxes);
        QCOMPARE(controls.colourButtonEnabled, colour);
        QCOMPARE(controls.bold, bold);
        QCOMPARE(controls.underline, underline);
        // The captions fill the list whose row number serves as element index, so there must be
        // exactly one for each element.
        QCOMPARE(elementCaptions().size(), kElementCount);
    }

    void styleBits() {
        // Setting bold in 0 gives 1, clearing italic in 7 gives 7 - 2 = 5, and setting an
        // underline that is already there leaves 4 as it is.
        QCOMPARE(styleWithBit(0, Syn::Bold, true), 1);
        QCOMPARE(styleWithBit(7, Syn::Italic, false), 5);
        QCOMPARE(styleWithBit(4, Syn::Underline, true), 4);
    }

    void associationChoice_data() {
        QTest::addColumn<bool>("interpreter");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("choice");
        // The choice is a sum: interpreter 1, editor 2, edit 4. There is no row with both openers
        // because the dialog offers them as radio buttons, which exclude each other.
        QTest::newRow("none") << false << false << false << 0;
        QTest::newRow("interpreter") << true << false << false << 1;
        QTest::newRow("editor") << false << true << false << 2;
        QTest::newRow("edit only") << false << false << true << 4;
        QTest::newRow("interpreter and edit") << true << false << true << 5;
        QTest::newRow("editor and edit") << false << true << true << 6;
    }
    void associationChoice() {
        QFETCH(bool, interpreter);
        QFETCH(bool, editor);
        QFETCH(bool, edit);
        QFETCH(int, choice);
        QCOMPARE(int(associationChoiceOf(interpreter, editor, edit)), choice);
    }

    // Families with five sizes or fewer are not offered; the others keep their order.
    void fontFamilies() {
        // "Five" sits right on the limit and must be dropped, while "Mono A" with six sizes stays.
        // "None" covers a family that reports no sizes at all.
        const QHash<QString, QStringList> sizes = {
            {"Mono A", {"8", "9", "10", "11", "12", "14"}},
            {"Five", {"8", "9", "10", "11", "12"}},
            {"Mono B", {"6", "7", "8", "9", "10", "11", "12"}},
            {"None", {}},
        };
        // The sizes come from a function passed in, so the result does not depend on the fonts of
        // this machine. Names and size lists run in parallel: the entry at one index of both
        // belongs to the same family.
        const FontFamilies kept =
            keepFontFamilies({"Mono A", "Five", "Mono B", "None"},
                             [&](const QString& family) { return sizes.value(family); });
        QCOMPARE(kept.names, (QStringList{"Mono A", "Mono B"}));
        QCOMPARE(kept.sizeLists, (QStringList{"8 9 10 11 12 14", "6 7 8 9 10 11 12"}));
    }

    void resetFontFamily_data() {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("family");
        // The rows follow the order of preference: Courier New if listed, then the system's fixed
        // font if listed, then the first family, and an empty name when there is none.
        QTest::newRow("courier listed") << QStringList{"A", "Courier New"} << "A"
                                        << "Courier New";
        QTest::newRow("system fixed") << QStringList{"A", "Mono"} << "Mono"
                                      << "Mono";
        QTest::newRow("first") << QStringList{"A", "B"} << "Mono"
                               << "A";
        QTest::newRow("empty") << QStringList{} << "Mono"
                               << "";
    }
    void resetFontFamily() {
        QFETCH(QStringList, families);
        QFETCH(QString, system);
        QFETCH(QString, family);
        // The qualification is needed: inside the class the plain name would find this test slot
        // instead of the function under test.
        QCOMPARE(zysedit::resetFontFamily(families, system), family);
    }

    // The font lists show the family the editor draws with, also when the stored one is
    // missing on this system.
    void fontInUse_data() {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("drawnWith");
        QTest::addColumn<QString>("system");
        QTest::addColumn<int>("index");
        const QStringList fixed{"DejaVu Sans Mono", "Courier New", "Nimbus Mono PS"};
        // The rows go down the order of the search: the wanted family, the one drawn with, the
        // system's fixed font, then index 0. In "substitute not fixed-pitch", "DejaVu Sans" is not
        // in the list, so the system font at index 1 is taken.
        QTest::newRow("wanted listed") << fixed << "Courier New"
                                       << "Courier New"
                                       << "X" << 1;
        QTest::newRow("substitute listed")
            << QStringList{"DejaVu Sans Mono", "Nimbus Mono PS"} << "Courier New"
            << "Nimbus Mono PS"
            << "DejaVu Sans Mono" << 1;
        QTest::newRow("substitute not fixed-pitch")
            << QStringList{"Nimbus Mono PS", "DejaVu Sans Mono"} << "Courier New"
            << "DejaVu Sans"
            << "DejaVu Sans Mono" << 1;
        QTest::newRow("nothing known") << QStringList{"A", "B"} << "Courier New"
                                       << "C"
                                       << "D" << 0;
        // The list does hold an empty name at index 1, but an empty name must not count as a
        // match, so the result falls through to index 0.
        QTest::newRow("empty names kept apart") << QStringList{"A", ""} << ""
                                                << ""
                                                << "" << 0;
        // With nothing to select the index is -1, which a combo box takes as no selection.
        QTest::newRow("no families") << QStringList{} << "Courier New"
                                     << "Courier New"
                                     << "Mono" << -1;
    }
    void fontInUse() {
        QFETCH(QStringList, families);
        QFETCH(QString, wanted);
        QFETCH(QString, drawnWith);
        QFETCH(QString, system);
        QFETCH(int, index);
        QCOMPARE(fontInUseIndex(families, wanted, drawnWith, system), index);
    }
};

// Drives the dialog inside a real main window. A test calls start, changes settings or the store
// where it needs to, then calls open, because opening fills the controls from that state. It then
// acts through the controls and compares the preview, the editor, the settings and the store.
class TestSettingsDialog : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Null until start has run, and again after cleanup. The helpers that reach the dialog, its
    // controls or its actions use it without a check, so start has to come first.
    std::unique_ptr<TfrmMain> form_;

    TfrmSettings& dialog() { return form_->frmSettings(); }
    // Finds a control by object name and type. A wrong type gives null just as a wrong name does,
    // and the run is then stopped with the name in the message instead of crashing on the null
    // pointer later.
    template <class T> T* control(const char* name) {
        T* found = dialog().findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QAction* action(const char* name) { return form_->commands().action(name); }
    // The file that init creates, so this path names an existing interpreter in each test.
    QString interpreter() { return dir_.filePath("zyrun.exe"); }

    void start() {
        // The assignment builds the new window before it destroys an old one. A test that restarts
        // must therefore close and reset form_ itself first.
        form_ = std::make_unique<TfrmMain>();
        form_->start({});
        // The rest of the start follows the first paint.
        QTRY_VERIFY(form_->startupComplete());
    }
    // The dialog filled and shown as opening does, without its modal loop.
    void open() {
        // The controls are filled before the dialog is shown, and calling open again fills them
        // anew from the settings in use at that time.
        dialog().prepare();
        dialog().show();
    }
    // Changing the current row makes the list send its signal, so the dialog switches elements as
    // it would for a click.
    void selectElement(int index) { control<QListWidget>("Elements")->setCurrentRow(index); }

private slots:
    // The store is cleared before the test builds its window, so each window starts from default
    // settings unless the test itself writes some first.
    void init() {
        box_test::clear();
        editor_test::resetTriggers();
        (void)RegistryKey::deleteKey(kEditorKeyPath);
        (void)RegistryKey::deleteKey("Software\\Classes\\.zys");
        (void)RegistryKey::deleteKey("Software\\Classes\\Zentyr.MacroFile");
        editor_test::useProgramFolder(dir_.path());
        QFile(interpreter()).open(QIODevice::WriteOnly);
    }
    void cleanup() {
        editor_test::resetTriggers();
        // Cleanup also runs after a failed check, so the window may be missing, for instance when
        // a restart test stopped between reset and start.
        if (form_) {
            form_->document().UpdateTitle(false);
            form_->close();
        }
        form_.reset();
    }

    // The command opens the dialog modally; OK without a change applies nothing.
    void opensFromItsCommand() {
        start();
        QVERIFY(action("dxSettings")->isEnabled());
        // trigger returns while the dialog is still open, which lets the checks and the click on
        // OK follow in plain sequence.
        action("dxSettings")->trigger();
        QVERIFY(dialog().isVisible());
        QVERIFY(dialog().isModal());
        QCOMPARE(dialog().windowTitle(), QStringLiteral("ZYSEditor Settings"));
        QVERIFY(!dialog().applyEnabled());
        control<QPushButton>("btnOK")->click();
        QVERIFY(!dialog().isVisible());
        QVERIFY(box_test::records().isEmpty());
    }

    // Filling the dialog neither enables Apply nor writes the store; a click does enable
    // it and the preview follows at once, the editor only on Apply.
    void applyFollowsOnlyTheUser() {
        start();
        // Logging starts before the dialog is filled, so a write caused by the filling itself
        // would show up in the list.
        QVERIFY(editor_test::logWrites());
        open();
        QVERIFY(!dialog().applyEnabled());
        QCOMPARE(editor_test::loggedWrites(), QStringList());
        QVERIFY(control<QCheckBox>("cbWordWrap")->isChecked());

        // Word wrap was on, so the click turns it off. The preview loses it at once, while the
        // editor still wraps.
        control<QCheckBox>("cbWordWrap")->click();
        QVERIFY(dialog().applyEnabled());
        QCOMPARE(dialog().preview()->wrapMode(), QsciScintilla::WrapNone);
        QCOMPARE(form_->Memo1()->wrapMode(), QsciScintilla::WrapWord);
        control<QCheckBox>("cbSmartTAB")->click();
        QVERIFY(zymacro::smartTabsOf(dialog().preview()).smartTab);
        QVERIFY(!zymacro::smartTabsOf(form_->Memo1()).smartTab);
        QVERIFY(!control<QCheckBox>("cbTAB2Space")->isChecked());
        auto* tabs = control<QComboBox>("CBSpacePerTAB");
        // setCurrentIndex does not send activated, which a combo box keeps for choices made by the
        // user, so the test sends it by hand. Entry 6 stands for a tab width of 8.
        tabs->setCurrentIndex(6);
        emit tabs->activated(6);
        QCOMPARE(dialog().preview()->tabWidth(), 8);

        // Apply carries the previewed values into the editor, the word wrap command and the
        // settings, and turns its own button off until the next change.
        control<QPushButton>("btnApply")->click();
        QVERIFY(!dialog().applyEnabled());
        QCOMPARE(form_->Memo1()->wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(!action("dxWordWrap")->isChecked());
        QCOMPARE(form_->Memo1()->tabWidth(), 8);
        QVERIFY(form_->options().settings().SmartTabs);
        QCOMPARE(zymacro::smartTabsOf(form_->Memo1()), (zymacro::SmartTabOptions{true, false}));
        QVERIFY(!form_->options().settings().TAB2Space);
    }

    // Cancel leaves every setting as it was, and the next opening shows the applied ones.
    void cancelCancels() {
        start();
        // Set between start and open, because the dialog reads the settings when it is filled.
        form_->options().settings().Path2Zentyr = interpreter();
        form_->options().settings().ParamFromFile = ParamDontLoad;
        open();
        auto* path = control<QLineEdit>("edtPath2Zentyr");
        // isHidden is asked because isVisible would also be false when merely the page around the
        // label is not shown.
        QVERIFY(control<QLabel>("lbInvalid")->isHidden());
        // With the old text selected, the first key typed replaces it. Real key presses are used
        // so that the dialog sees an edit by the user.
        path->selectAll();
        QTest::keyClicks(path, "/no/such/zyrun.exe");
        QVERIFY(!control<QLabel>("lbInvalid")->isHidden());
        control<QRadioButton>("rbParamFromFile")->click();
        QVERIFY(!control<QRadioButton>("rbParamDontLoad")->isChecked());
        QVERIFY(dialog().applyEnabled());
        control<QPushButton>("btnCancel")->click();
        QCOMPARE(form_->options().settings().Path2Zentyr, interpreter());
        QCOMPARE(form_->options().settings().ParamFromFile, int(ParamDontLoad));

        // The dialog object is the same as before, so this shows that opening refills the controls
        // and drops the text typed before Cancel.
        open();
        QCOMPARE(control<QLineEdit>("edtPath2Zentyr")->text(), interpreter());
        QVERIFY(control<QRadioButton>("rbParamDontLoad")->isChecked());

        // OK applies, with the warning for a path that names no file.
        path->setText(QString());
        QTest::keyClicks(path, "/no/such/zyrun.exe");
        // The path is stored although it names no file; the user gets exactly one warning, which
        // names the file without its folder.
        control<QPushButton>("btnOK")->click();
        QCOMPARE(form_->options().settings().Path2Zentyr, QStringLiteral("/no/such/zyrun.exe"));
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Warning);
        QVERIFY(box_test::last().text.startsWith("ZYSEditor cannot find \"zyrun.exe\"."));
    }

    // A template path takes effect on Apply only: the template menu is loaded from it.
    void templatePathReloadsTheMenu() {
        const QString file = dir_.filePath("mine.tpl");
        QFile tpl(file);
        QVERIFY(tpl.open(QIODevice::WriteOnly));
        tpl.write("[MACRO_TEMPLATE Login][HINT Logs in]\r\nconnect 'host'\r\n");
        tpl.close();
        start();
        // The command is off as long as no template is loaded, so its state shows later whether
        // the file was read.
        QVERIFY(!action("dxTemplates")->isEnabled());
        open();
        auto* path = control<QLineEdit>("edtPath2Templates");
        // The default template path already fails the check, so the label shows before anything is
        // typed.
        QVERIFY(!control<QLabel>("lbInvalidTPL")->isHidden());
        path->clear();
        QTest::keyClicks(path, file);
        QVERIFY(control<QLabel>("lbInvalidTPL")->isHidden());
        // A valid path that is then cancelled must neither load the templates nor reach the
        // settings.
        control<QPushButton>("btnCancel")->click();
        QVERIFY(!action("dxTemplates")->isEnabled());
        QVERIFY(form_->options().settings().TemplateFile != file);

        open();
        path->clear();
        QTest::keyClicks(path, file);
        control<QPushButton>("btnApply")->click();
        QCOMPARE(form_->options().settings().TemplateFile, file);
        QVERIFY(action("dxTemplates")->isEnabled());
    }

    // The colour chosen shows in the preview at once and in the editor after Apply; the
    // identifier's colour carries to the organizer variables; white space has no colour.
    void previewFollowsTheColourChoice() {
        start();
        open();
        // Row 3, white space, has styles but no colour of its own, and row 8, selection text, has
        // a colour but no styles. This checks that the dialog applies the rules tabled in
        // elementControls.
        selectElement(3);
        QVERIFY(!control<QPushButton>("btnChangeZYMColors")->isEnabled());
        QVERIFY(control<QCheckBox>("cbElemBold")->isEnabled());
        selectElement(8);
        QVERIFY(!control<QCheckBox>("cbElemBold")->isEnabled());

        // Replaces the colour question with a function that answers at once, so that the click
        // does not open a dialog and wait for it.
        dialog().colourDialog = [](const QColor&) { return QColor(200, 10, 10); };
        selectElement(1);
        control<QPushButton>("btnChangeZYMColors")->click();
        QCOMPARE(dialog().previewHighlighter()->attribute(Syn::IdentifierAttri).foreground,
                 QColor(200, 10, 10));
        QVERIFY(form_->ZYM()->attribute(Syn::IdentifierAttri).foreground != QColor(200, 10, 10));
        control<QCheckBox>("cbElemBold")->setFocus();
        control<QCheckBox>("cbElemBold")->click();
        QCOMPARE(dialog().previewHighlighter()->attribute(Syn::IdentifierAttri).style,
                 int(Syn::Bold));

        dialog().colourDialog = [](const QColor&) { return QColor(250, 250, 200); };
        // Row 11 is the background. Its colour is not part of an attribute but the highlighter's
        // paper, so that is where the checks look for it.
        selectElement(11);
        control<QPushButton>("btnChangeZYMColors")->click();
        QCOMPARE(dialog().previewHighlighter()->paper(Syn::kNoAttributeStyle),
                 QColor(250, 250, 200));

        control<QPushButton>("btnApply")->click();
        // The variables' attribute was not selected in this test; it gets both the colour and the
        // bold style from the identifier.
        const Syn& main = *form_->ZYM();
        QCOMPARE(main.attribute(Syn::IdentifierAttri).foreground, QColor(200, 10, 10));
        QCOMPARE(main.attribute(Syn::WayfoldVarsAttri).foreground, QColor(200, 10, 10));
        QCOMPARE(main.attribute(Syn::WayfoldVarsAttri).style, int(Syn::Bold));
        QCOMPARE(form_->ZYM()->paper(Syn::kNoAttributeStyle), QColor(250, 250, 200));
        QCOMPARE(form_->options().settings().EditorBgColor,
                 Syn::colorToStored(QColor(250, 250, 200)));
        // Kept for the next start.
        QCOMPARE(
            RegistryKey(kEditorKeyPath + "\\Macro", false).readInteger("Foreground").valueOr(0),
            qint64(Syn::colorToStored(QColor(200, 10, 10))));
        // The next run starts with the applied colours.
        form_->close();
        // The old window is gone before the new one is built, so the colours checked below can
        // only have come from the store, which nothing clears between the two runs.
        form_.reset();
        start();
        QCOMPARE(form_->ZYM()->paper(Syn::kNoAttributeStyle), QColor(250, 250, 200));
        QCOMPARE(form_->ZYM()->attribute(Syn::IdentifierAttri).foreground, QColor(200, 10, 10));
    }

    void resetAsksFirst() {
        start();
        open();
        dialog().colourDialog = [](const QColor&) { return QColor(1, 2, 3); };
        selectElement(6);
        control<QPushButton>("btnChangeZYMColors")->click();
        // Applied first so that the button is off; when it comes on later, the reset alone is the
        // cause.
        control<QPushButton>("btnApply")->click();
        QVERIFY(!dialog().applyEnabled());

        // The answer has to be set before the click, because the question is asked and answered
        // while the click is handled.
        box_test::answer(platform::BoxResult::No);
        control<QPushButton>("btnReset")->click();
        QCOMPARE(box_test::last().text, QStringLiteral("Are you sure you want to reset all "
                                                       "colors and styles to their default "
                                                       "values?"));
        QCOMPARE(box_test::last().buttons, platform::BoxButtons::YesNo);
        QCOMPARE(dialog().previewHighlighter()->attribute(Syn::CommentAttri).foreground,
                 QColor(1, 2, 3));
        QVERIFY(!dialog().applyEnabled());

        box_test::answer(platform::BoxResult::Yes);
        control<QPushButton>("btnReset")->click();
        // The defaults return to the preview: green comments and bold reserved words. The list
        // goes back to its first row, and Apply comes on because the editor itself has not been
        // changed yet.
        QCOMPARE(dialog().previewHighlighter()->attribute(Syn::CommentAttri).foreground,
                 QColor(0, 128, 0));
        QCOMPARE(dialog().previewHighlighter()->attribute(Syn::KeyAttri).style, int(Syn::Bold));
        QCOMPARE(control<QListWidget>("Elements")->currentRow(), 0);
        QVERIFY(dialog().applyEnabled());
    }

    // The General page reads the store without changing it, and Apply writes the choice
    // of its controls.
    void associationSwitch() {
        start();
        form_->options().settings().Path2Zentyr = interpreter();
        // The extension belongs to another program while the macro type still has an interpreter
        // command. The extension decides, so the page must show that nothing opens here.
        QVERIFY(RegistryKey("Software\\Classes\\.zys", true).writeString(QString(), "Other.File"));
        QVERIFY(RegistryKey("Software\\Classes\\Zentyr.MacroFile\\shell\\open\\command", true)
                    .writeString(QString(), "zyrun \"%1\""));
        open();
        dialog().showPanel(1);
        QVERIFY(control<QRadioButton>("rbDontOpen")->isChecked());
        QVERIFY(!control<QCheckBox>("cbEditInZYSEditor")->isChecked());
        QVERIFY(control<QRadioButton>("rbOpenInZyrun")->isEnabled());
        QVERIFY(RegistryKey::keyExists("Software\\Classes\\Zentyr.MacroFile"));

        // Opening with the editor, 2, and the edit command, 4, are written together as choice 6.
        control<QRadioButton>("rbOpenInZYSEditor")->click();
        control<QCheckBox>("cbEditInZYSEditor")->click();
        QVERIFY(dialog().associationChanged());
        control<QPushButton>("btnApply")->click();
        const AssociationPrograms programs{QString(), interpreter()};
        QCOMPARE(int(ReadAssociation(programs)), int(OpenWithEditor | EditWithEditor));
        QVERIFY(box_test::records().isEmpty());

        open();
        QVERIFY(control<QRadioButton>("rbOpenInZYSEditor")->isChecked());
        QVERIFY(control<QCheckBox>("cbEditInZYSEditor")->isChecked());
        // Only the opener is switched; the edit box keeps the tick it was filled with, so the
        // choice goes from 2 + 4 to 1 + 4.
        control<QRadioButton>("rbOpenInZyrun")->click();
        control<QPushButton>("btnApply")->click();
        QCOMPARE(int(ReadAssociation(programs)), int(OpenWithInterpreter | EditWithEditor));
    }

    // Without an interpreter its radio button is off; one that was chosen gives way to
    // "None of above", which Apply then writes.
    void missingInterpreterTurnsTheOpenerOff() {
        start();
        // Written while the interpreter file is known to exist, so the dialog first opens with the
        // interpreter chosen and its button has something to give up.
        QVERIFY(WriteAssociation(OpenWithInterpreter, {QString(), interpreter()}).ok());
        form_->options().settings().Path2Zentyr = interpreter();
        open();
        QVERIFY(control<QRadioButton>("rbOpenInZyrun")->isChecked());
        // Page 5 holds the interpreter's path and page 1 the association, so the change made on
        // one page has to reach the other.
        dialog().showPanel(5);
        control<QLineEdit>("edtPath2Zentyr")->clear();
        QTest::keyClicks(control<QLineEdit>("edtPath2Zentyr"), "/gone/zyrun.exe");
        dialog().showPanel(1);
        QVERIFY(!control<QRadioButton>("rbOpenInZyrun")->isEnabled());
        QVERIFY(control<QRadioButton>("rbDontOpen")->isChecked());
        // The user did not touch the radio buttons, yet the forced switch counts as a change.
        // Without that, OK would leave an association with a program that is gone.
        QVERIFY(dialog().associationChanged());
        control<QPushButton>("btnOK")->click();
        QVERIFY(!RegistryKey::keyExists("Software\\Classes\\.zys"));
    }

    void associationFailureIsShown() {
        start();
        open();
        // Set up only after the window has started and the dialog is filled, so that the failure
        // meets the writing done for Apply and not the preparation.
        QVERIFY(editor_test::failWritesOf(""));
        control<QCheckBox>("cbEditInZYSEditor")->click();
        control<QPushButton>("btnApply")->click();
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        QVERIFY(box_test::last().text.startsWith(
            QStringLiteral("The .ZYS file association could not be written:")));
    }

    // The font chosen shows on the sample and the preview; Apply gives it to the editor
    // and the ribbon's lists.
    void fontFollowsTheLists() {
        start();
        open();
        auto* names = control<QComboBox>("cbMacroFontName");
        // The list depends on the fonts installed, and a machine without a suitable one can say
        // nothing about this behaviour.
        if (names->count() == 0)
            QSKIP("no fixed-pitch family with more than five sizes here");
        names->setCurrentIndex(names->count() - 1);
        emit names->activated(names->count() - 1);
        auto* sizes = control<QComboBox>("cbMacroFontSize");
        // Follows from the rule tested in fontFamilies: a family with five sizes or fewer is not
        // in the list.
        QVERIFY(sizes->count() > 5);
        sizes->setCurrentIndex(sizes->findText("14"));
        emit sizes->activated(sizes->currentIndex());
        QCOMPARE(control<QLabel>("pnFontSample")->font().pointSize(), 14);
        QCOMPARE(dialog().previewHighlighter()->baseFont().family(), names->currentText());
        control<QPushButton>("btnApply")->click();
        QCOMPARE(form_->ZYM()->baseFont().family(), names->currentText());
        QCOMPARE(form_->ZYM()->baseFont().pointSize(), 14);
        QCOMPARE(form_->options().fontNameList()->currentText(), names->currentText());
        QCOMPARE(form_->options().fontSizeList()->currentText(), QStringLiteral("14"));

        // The reset changes the dialog's lists and the sample to size 9. The family must be one
        // from the list, so an index of -1 would mean that none was found.
        control<QPushButton>("btnResetEditorFont")->click();
        QCOMPARE(control<QLabel>("pnFontSample")->font().pointSize(), 9);
        QVERIFY(names->currentIndex() >= 0);
        QCOMPARE(sizes->currentText(), QStringLiteral("9"));
    }
};

WAYFOLD_TEST(TestSettingsDialogRules)
WAYFOLD_TEST(TestSettingsDialog)
#include "tst_settings_dialog.moc"
