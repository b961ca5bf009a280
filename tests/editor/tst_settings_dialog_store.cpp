// The settings dialog against a store written by an earlier build: the rows in
// tests/fixtures/zysedit_store were written by changing every setting of the dialog and
// closing the editor. The same changes must write the same bytes, and a store holding
// them must show in the controls and come back unchanged through Apply and the close.
#include "tests/editor/program_folder.h"
#include "tests/support/wayfold_test.h"

#include "editor/core/document.h"
#include "editor/core/editor_settings.h"
#include "editor/main_form.h"
#include "editor/options/editor_options.h"
#include "editor/options/settings_dialog.h"
#include "organizer/shared-ui/zymacro_highlighter.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "tests/editor/settings_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <Qsci/qsciscintilla.h>

using namespace zysedit;
using platform::RegistryKey;
namespace box_test = platform::box_test;
using Syn = zymacro::TSynZYMacroSyn;

namespace {

const char* const kFixture = "zysedit_store/applied_settings.tsv";
const QString kFontFamily = QStringLiteral("DejaVu Sans Mono");
const QString kTemplates = QStringLiteral("/opt/zentyr/zymacro.tpl");
const QString kInterpreter = QStringLiteral("/opt/zentyr/zyrun.exe");

QStringList fixtureRows() {
    QFile file(wayfold_test::fixturePath(QString::fromLatin1(kFixture)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The rows the dialog and the close write; the window's place depends on the screen.
QStringList settingsRows() {
    QStringList rows = editor_test::storeRows(kEditorKeyPath);
    rows.removeIf([](const QString& row) { return row.contains(QStringLiteral("\\tfrmmain")); });
    return rows;
}

// Every value the dialog shows changed from `s`.
EditorSettings otherThan(const EditorSettings& s) {
    EditorSettings other = s;
    for (bool EditorSettings::*flag :
         {&EditorSettings::LoadLast, &EditorSettings::TAB2Space, &EditorSettings::SmartTabs,
          &EditorSettings::ShowSpecial, &EditorSettings::WordWrap})
        other.*flag = !(s.*flag);
    other.SpacePerTAB = s.SpacePerTAB + 1;
    other.DefaultEncoding = s.DefaultEncoding + 1;
    other.ParamFromFile = (s.ParamFromFile + 1) % 3;
    other.TemplateFile = s.TemplateFile + QStringLiteral(".old");
    other.Path2Zentyr = s.Path2Zentyr + QStringLiteral(".old");
    other.FontName = s.FontName + QStringLiteral(" Old");
    other.FontSize = s.FontSize + 1;
    for (std::uint32_t EditorSettings::*colour :
         {&EditorSettings::EditorBgColor, &EditorSettings::EditorActLineColor,
          &EditorSettings::EditorSelectionForeground, &EditorSettings::EditorSelectionBackground})
        other.*colour = s.*colour ^ 0x010101;
    return other;
}

// The rows a record writes to the store, in place of what the store had.
QStringList writtenRows(const EditorSettings& s) {
    (void)RegistryKey::deleteKey(kEditorKeyPath);
    if (!writeEditorSettings(s))
        return {};
    return editor_test::storeRows(kEditorKeyPath);
}

// The stored row of the value `name` (its type and bytes), empty when there is none.
QString storedRow(const QStringList& rows, const QString& name) {
    const QString start = QStringLiteral("value\t") + kEditorKeyPath.toLower() + QLatin1Char('\t') +
                          name.toLower() + QLatin1Char('\t');
    for (const QString& row : rows) {
        if (row.startsWith(start))
            return row;
    }
    return {};
}

} // namespace

class TestSettingsDialogStore : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::unique_ptr<TfrmMain> form_;

    TfrmSettings& dialog() { return form_->frmSettings(); }
    template <class T> T* control(const char* name) {
        T* found = dialog().findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void start() {
        form_ = std::make_unique<TfrmMain>();
        form_->start({});
        QTRY_VERIFY(form_->startupComplete());
        dialog().prepare();
        dialog().show();
    }
    void closeEditor() {
        form_->document().UpdateTitle(false);
        form_->close();
        form_.reset();
    }
    // The fixture's font exists on this system (the editor keeps a substitute otherwise).
    bool fontListed() { return control<QComboBox>("cbMacroFontName")->findText(kFontFamily) >= 0; }
    void choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    void recolour(int element, const QColor& colour) {
        control<QListWidget>("Elements")->setCurrentRow(element);
        dialog().colourDialog = [colour](const QColor&) { return colour; };
        control<QPushButton>("btnChangeZYMColors")->click();
    }

private slots:
    void init() {
        box_test::clear();
        editor_test::resetTriggers();
        (void)RegistryKey::deleteKey(kEditorKeyPath);
        (void)RegistryKey::deleteKey("Software\\Classes\\.zys");
        (void)RegistryKey::deleteKey("Software\\Classes\\Zentyr.MacroFile");
        editor_test::useProgramFolder(dir_.path());
    }
    void cleanup() {
        if (form_)
            closeEditor();
    }

    // Each row names a value the store keeps, once, and its control shows its default so
    // that it comes back as it went in.
    void everyRowIsAStoredValue() {
        start();
        const organizer::SettingBindings<EditorSettings>& table = dialog().settingBindings();
        QStringList keys;
        for (const auto& row : table.rows()) {
            const QString key = QString::fromLatin1(row.key);
            QVERIFY2(settingsWriteOrder().contains(key), row.key);
            QVERIFY2(!keys.contains(key), row.key);
            QVERIFY(row.control);
            keys << key;
        }
        QCOMPARE(keys.size(), 16);
        // Shown in its control, a default is stored over a value of another record.
        const EditorSettings defaults = defaultEditorSettings();
        const EditorSettings other = otherThan(defaults);
        const QStringList defaultRows = writtenRows(defaults);
        const QStringList otherRows = writtenRows(other);
        for (const auto& row : table.rows()) {
            const QString key = QString::fromLatin1(row.key);
            QVERIFY2(storedRow(otherRows, key) != storedRow(defaultRows, key), row.key);
            row.load(defaults);
            EditorSettings back = other;
            row.store(back);
            QVERIFY2(storedRow(writtenRows(back), key) == storedRow(defaultRows, key), row.key);
        }
    }

    // Every setting of the dialog changed by the user, applied and stored at close.
    void changesWriteTheStoredBytes() {
        const QStringList expected = fixtureRows();
        QVERIFY(!expected.isEmpty());
        start();
        QVERIFY2(fontListed(),
                 "the fixture's font family is missing: scripts/setup.sh installs it");
        control<QCheckBox>("cbLoadLast")->click();
        control<QCheckBox>("cbTAB2Space")->click();
        control<QCheckBox>("cbSmartTAB")->click();
        choose(control<QComboBox>("CBSpacePerTAB"), 6);
        control<QCheckBox>("cbShowSpecial")->click();
        control<QCheckBox>("cbWordWrap")->click();
        choose(control<QComboBox>("cbDefaultEncoding"), 2);
        control<QRadioButton>("rbParamFromFile")->click();
        auto* templates = control<QLineEdit>("edtPath2Templates");
        templates->clear();
        QTest::keyClicks(templates, kTemplates);
        auto* interpreter = control<QLineEdit>("edtPath2Zentyr");
        interpreter->clear();
        QTest::keyClicks(interpreter, kInterpreter);
        auto* names = control<QComboBox>("cbMacroFontName");
        choose(names, names->findText(kFontFamily));
        auto* sizes = control<QComboBox>("cbMacroFontSize");
        choose(sizes, sizes->findText(QStringLiteral("14")));
        recolour(1, QColor(200, 10, 10));
        recolour(6, QColor(1, 2, 3));
        control<QListWidget>("Elements")->setCurrentRow(6);
        control<QCheckBox>("cbElemBold")->setFocus();
        control<QCheckBox>("cbElemBold")->click();
        recolour(8, QColor(10, 20, 30));
        recolour(9, QColor(40, 50, 60));
        recolour(10, QColor(70, 80, 90));
        recolour(11, QColor(250, 250, 200));
        control<QPushButton>("btnOK")->click();
        // The interpreter path names no file: the warning, and nothing else.
        QCOMPARE(box_test::records().size(), 1);
        closeEditor();
        QCOMPARE(settingsRows(), expected);
    }

    // The stored settings show in the controls, and Apply and the close write them back
    // byte for byte, also when the store lost them meanwhile.
    void storedSettingsComeBackUnchanged() {
        const QStringList stored = fixtureRows();
        QVERIFY(!stored.isEmpty());
        QVERIFY(RegistryKey("Software\\Probe", true).writeInteger("x", 1)); // the store's tables
        QVERIFY(editor_test::loadStoreRows(stored));
        QCOMPARE(settingsRows(), stored);
        start();
        QVERIFY2(fontListed(),
                 "the fixture's font family is missing: scripts/setup.sh installs it");

        QVERIFY(control<QCheckBox>("cbLoadLast")->isChecked());
        QVERIFY(control<QCheckBox>("cbTAB2Space")->isChecked());
        QVERIFY(control<QCheckBox>("cbSmartTAB")->isChecked());
        QCOMPARE(control<QComboBox>("CBSpacePerTAB")->currentText(), QStringLiteral("8"));
        QVERIFY(control<QCheckBox>("cbShowSpecial")->isChecked());
        QVERIFY(!control<QCheckBox>("cbWordWrap")->isChecked());
        QCOMPARE(control<QComboBox>("cbDefaultEncoding")->currentText(), QStringLiteral("UTF-8"));
        QVERIFY(control<QRadioButton>("rbParamFromFile")->isChecked());
        QVERIFY(!control<QRadioButton>("rbParamFromRegistry")->isChecked());
        QVERIFY(!control<QRadioButton>("rbParamDontLoad")->isChecked());
        QCOMPARE(control<QLineEdit>("edtPath2Templates")->text(), kTemplates);
        QVERIFY(!control<QLabel>("lbInvalidTPL")->isHidden());
        QCOMPARE(control<QLineEdit>("edtPath2Zentyr")->text(), kInterpreter);
        QVERIFY(!control<QLabel>("lbInvalid")->isHidden());
        QCOMPARE(control<QComboBox>("cbMacroFontName")->currentText(), kFontFamily);
        QCOMPARE(control<QComboBox>("cbMacroFontSize")->currentText(), QStringLiteral("14"));
        QCOMPARE(control<QLabel>("pnFontSample")->font().family(), kFontFamily);
        QCOMPARE(control<QLabel>("pnFontSample")->font().pointSize(), 14);
        const Syn& preview = *dialog().previewHighlighter();
        QCOMPARE(preview.attribute(Syn::IdentifierAttri).foreground, QColor(200, 10, 10));
        QCOMPARE(preview.attribute(Syn::CommentAttri).foreground, QColor(1, 2, 3));
        QCOMPARE(preview.attribute(Syn::CommentAttri).style, int(Syn::Bold | Syn::Italic));
        QCOMPARE(preview.paper(Syn::kNoAttributeStyle), QColor(250, 250, 200));
        QsciScintilla* sample = dialog().preview();
        QCOMPARE(QColor(QRgb(sample->SendScintilla(QsciScintilla::SCI_GETCARETLINEBACK))),
                 QColor(90, 80, 70)); // Scintilla's colours are 0x00BBGGRR
        QCOMPARE(sample->tabWidth(), 8);
        QCOMPARE(sample->wrapMode(), QsciScintilla::WrapNone);
        QVERIFY(!dialog().applyEnabled());

        // What the editor holds is written again, not left alone as the store had it.
        QVERIFY(RegistryKey::deleteKey(kEditorKeyPath));
        dialog().btnApplyClick();
        closeEditor();
        QCOMPARE(settingsRows(), stored);
    }
};

WAYFOLD_TEST(TestSettingsDialogStore)
#include "tst_settings_dialog_store.moc"
