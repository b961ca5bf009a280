// A settings store that an earlier build of the settings window wrote (every setting the
// window edits at a value other than its default) is read into the same controls, and an
// Apply of it writes the same rows again, byte for byte.
#include "organizer/config/config_windows.h"
#include "organizer/config/main_form.h"
#include "organizer/config/settings/settings_form.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "tests/organizer/config/config_fixture.h"
#include "tests/support/wayfold_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>

using namespace config;
namespace box_test = platform::box_test;

namespace {

// Relative path of the dump. It is read twice: initTestCase() loads it into the store, and
// applyWritesTheSameRows() uses the same bytes as the expected result of Apply.
const QString kFixture = QStringLiteral("settings/settings_window_store.txt");
// The paths the store names lie in the program folder, which the dump names so.
const QByteArray kProgramFolder = "@PROGRAM@";

// The files the stored paths name: the reader keeps only paths to existing files.
void makeNamedFiles() {
    // Opening for writing is enough to create an empty file, and the QFile closes it when the pass
    // ends. The names match the @PROGRAM@ paths in storedControls(), so a new path row there needs
    // its file here.
    for (const char* name : {"zymacro.tpl", "zyview.exe", "ZYSEdit.exe"}) {
        QFile file(config_test::programDir() + QLatin1Char('/') + QLatin1String(name));
        file.open(QIODevice::WriteOnly);
    }
}

// The listed characters stay readable, and the percent sign is deliberately not among them. A tab
// becomes %09, a line feed %0A and a percent sign %25, so data can never split a row into extra
// fields or lines, and loadStore() can decode it without loss.
QByteArray escaped(const QByteArray& bytes) {
    return bytes.toPercentEncoding(" !\"#$&'()*+,/:;<=>?@[\\]^`{|}");
}

// Every value under `path` and its sub-keys, one line each: key, name, type and data,
// tab-separated, strings and binary values percent-encoded. Sorted, so that two stores
// holding the same rows give the same text.
void dumpKey(const QString& path, QList<QByteArray>& lines) {
    platform::RegistryKey key(path, false);
    // A key that does not open adds no rows, so a missing store shows up as missing lines in the
    // comparison.
    if (!key.isOpen())
        return;
    for (const QString& name : key.valueNames()) {
        QByteArray line = path.toUtf8() + '\t' + name.toUtf8() + '\t';
        switch (key.valueType(name)) {
        case platform::ValueType::String:
            // The folder is replaced before escaping, while its bytes are still raw. loadStore()
            // goes the opposite way, decoding first and then putting the real folder back.
            line += "string\t" + escaped(key.readString(name).valueOr({}).replace(
                                     QFile::encodeName(config_test::programDir()), kProgramFolder));
            break;
        case platform::ValueType::Binary:
            line += "binary\t" + escaped(key.readBinary(name).valueOr({}));
            break;
        case platform::ValueType::Integer:
            line += "integer\t" + QByteArray::number(key.readInteger(name).valueOr(0));
            break;
        // Such a value still gets a row with an empty data field, so a dump shows it, but
        // loadStore() refuses a row of this type.
        case platform::ValueType::None:
            line += "none\t";
            break;
        }
        lines << line;
    }
    // The full path goes down the recursion and into each row, so a row can be sorted and loaded
    // without its neighbours.
    for (const QString& sub : key.subKeyNames())
        dumpKey(path + QLatin1Char('\\') + sub, lines);
}

// Sorting removes any dependence on the order in which the registry lists keys and values. The
// text ends in a line feed, and the fixture must end the same way because the final comparison is
// of whole texts.
QByteArray dumpStore() {
    QList<QByteArray> lines;
    dumpKey(organizer::kOrganizerKeyPath, lines);
    std::sort(lines.begin(), lines.end());
    return lines.join('\n') + '\n';
}

// Writes the rows of a dump into the store.
bool loadStore(const QByteArray& dump) {
    // Splitting text that ends in a line feed gives an empty last piece, which is skipped instead
    // of being taken for a broken row.
    for (const QByteArray& line : dump.split('\n')) {
        if (line.isEmpty())
            continue;
        // A row is key, name, type and data. An empty data field still counts, because split()
        // keeps empty parts, so a row with an empty string passes the check for four.
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 4)
            return false;
        platform::RegistryKey key(QString::fromUtf8(parts[0]), true);
        const QString name = QString::fromUtf8(parts[1]);
        QByteArray data = QByteArray::fromPercentEncoding(parts[3]);
        if (parts[2] == "string")
            data.replace(kProgramFolder, QFile::encodeName(config_test::programDir()));
        // Stays false for a type name that none of the branches knows, so an unknown type fails
        // the load just as a failed write does. Rows written before the failure stay in the store.
        bool written = false;
        if (parts[2] == "string")
            written = key.writeString(name, data).ok();
        else if (parts[2] == "binary")
            written = key.writeBinary(name, data).ok();
        else if (parts[2] == "integer")
            written = key.writeInteger(name, parts[3].toInt()).ok();
        if (!written)
            return false;
    }
    return true;
}

// What a control shows, in one text: "checked"/"unchecked", a list's position or an
// edit's text.
QString shown(QWidget* control) {
    // Check boxes and radio buttons both derive from QAbstractButton, so one branch serves them.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    // The text of the current entry is compared, not its index, which is why the table expects
    // values such as "7 sec".
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    // Reached for a null pointer or another kind of widget. No row expects this text, so the
    // comparison fails and shows it.
    return QStringLiteral("?");
}

// The controls that the store's values show in, with what they show.
struct StoredControl {
    // Serves as the name of the test row, not as a key for a lookup. A setting shown by two radio
    // buttons has a second row marked "partner".
    const char* setting;
    // Object name by which the test finds the widget in the form, so renaming the control there
    // means changing it here.
    const char* control;
    QString value;
};

// Expected values for the fixture's rows; the two must be changed together. Where a setting drives
// a pair of radio buttons, both are listed with opposite states, so a pair left with both or
// neither checked fails. Paths keep the @PROGRAM@ mark, which the test expands at run time.
QList<StoredControl> storedControls() {
    return {
        // General
        {"HideIcons", "cbHideIcons", QStringLiteral("checked")},
        {"Font2Name", "cbFontName", QStringLiteral("DejaVu Sans")},
        {"Font2Size100", "cbFontSize", QStringLiteral("14")},
        {"Font2Bold", "cbFontBold", QStringLiteral("checked")},
        {"Font2Italic", "cbFontItalic", QStringLiteral("checked")},
        // Configuration utility
        {"SelectLast", "cbSelectlast", QStringLiteral("unchecked")},
        {"AutoSave", "cbAutoSave", QStringLiteral("checked")},
        {"FullPathMRU", "cbFullPathMRU", QStringLiteral("checked")},
        {"EditorOnNodeChange", "cbNodeChange", QStringLiteral("checked")},
        {"PrintBranch", "cbPrintBranch", QStringLiteral("checked")},
        {"MultiStartInterval", "cbDelay", QStringLiteral("7 sec")},
        {"DoNotTile", "cbDoNotTile", QStringLiteral("unchecked")},
        {"SmartTile", "cbSmartTile", QStringLiteral("checked")},
        {"DoNotPrompt", "cbDoNotPrompt", QStringLiteral("unchecked")},
        // Tray application
        {"ShowNICs", "cbShowNICs", QStringLiteral("unchecked")},
        {"NoPopups", "cbDisablePopups", QStringLiteral("checked")},
        {"Kill2ndInstance", "rbKillInstance", QStringLiteral("unchecked")},
        {"Kill2ndInstance, partner", "rbSwitchToInstance", QStringLiteral("checked")},
        {"StartupDelay", "cbStartupDelay", QStringLiteral("20 sec")},
        {"DblClickActionStr", "cbDoubleClickAction", QStringLiteral("show desktop")},
        {"HotKeyValue", "cbHotKey", QStringLiteral("Ctrl+Shift+F9")},
        // Macro editor
        {"NoColors", "cbNoColors", QStringLiteral("unchecked")},
        {"UseSameBackGround", "cbSameBkgr", QStringLiteral("unchecked")},
        {"UseColorsInEditor", "rbUseColorInEditor", QStringLiteral("checked")},
        {"UseColorsInEditor, partner", "rbSyntax", QStringLiteral("unchecked")},
        {"ShowLineNumbers", "cbShowLineNumbers", QStringLiteral("unchecked")},
        {"AllowTAB", "cbAllowTAB", QStringLiteral("checked")},
        {"TAB2Space", "cbTAB2Space", QStringLiteral("checked")},
        {"SpacePerTAB", "cbSpacePerTAB", QStringLiteral("8")},
        {"SmartTabs", "cbSmartTAB", QStringLiteral("checked")},
        {"UseAsZYFont", "cbUseAsZYFont", QStringLiteral("checked")},
        // Templates, Zentyr, ZYSEditor
        {"TemplateFile", "edtPath2Templates", QStringLiteral("@PROGRAM@/zymacro.tpl")},
        {"Path2Zentyr", "edtPath2Zentyr", QStringLiteral("@PROGRAM@/zyview.exe")},
        {"ZYSEditNotInstalled", "cbNoChecks4ZYSEdit", QStringLiteral("checked")},
        {"Path2ZYSEditor", "edtPath2ZYSEditor", QStringLiteral("@PROGRAM@/ZYSEdit.exe")},
        // Updates
        {"CheckUpdates", "rbUpdatesAuto", QStringLiteral("unchecked")},
        {"CheckUpdates, partner", "rbUpdatesManual", QStringLiteral("checked")},
        {"ProxyType", "cbProxyType", QStringLiteral("Named Proxy (use values provided below)")},
        {"ProxyHostName", "edtProxyHostName", QStringLiteral("proxy.example")},
        {"ProxyPort", "edtProxyPort", QStringLiteral("3129")},
        {"ProxyUserName", "edtProxyUserName", QStringLiteral("proxy user")},
        // User data
        {"VarName", "edtName", QString::fromUtf8("Åsa Example")},
        {"VarEmail", "edtEmail", QStringLiteral("asa@example.org")},
        {"VarPhone", "edtPhone", QStringLiteral("+46 555 0100")},
        {"VarMobile", "edtMobile", QStringLiteral("+46 555 0101")},
        {"VarPager", "edtPager", QStringLiteral("555 0102")},
    };
}

} // namespace

// The store is filled before the windows are created, so the form reads the fixture's values. The
// slots run in the order of declaration: the display checks come first and Apply, which rewrites
// the store, comes last. All of them share one form.
class SettingsStoreCompatTest : public QObject {
    Q_OBJECT

    std::unique_ptr<config_test::Buses> buses_;
    // Created on the utility bus of buses_, so it must go first. Declaring it after buses_ gives
    // that order on destruction too.
    std::unique_ptr<ConfigWindows> windows_;
    // Points into windows_ and owns nothing. It is null until start() has run.
    TSettingsForm* form_ = nullptr;

    void start() {
        buses_ = std::make_unique<config_test::Buses>();
        MainFormServices services;
        // A fixed answer keeps the result independent of what else is running on the machine.
        services.launcherRunning = [] { return true; };
        windows_ = createConfigWindows(buses_->utility, services);
        form_ = &windows_->SettingsForm.get();
    }

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        box_test::clear();
        config_test::prepareProgramFolder();
        // dumpStore() lists whatever lies under the key, so values left from an earlier run would
        // appear as extra rows after Apply.
        config_test::clearSettingsKey();
        makeNamedFiles();
        QFile fixture(wayfold_test::fixturePath(kFixture));
        QVERIFY2(fixture.open(QIODevice::ReadOnly), qPrintable(fixture.fileName()));
        QVERIFY(loadStore(fixture.readAll()));
        start();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
    }
    void cleanupTestCase() {
        // Null when initTestCase() stopped at a failed check before start().
        if (form_)
            form_->hide();
        windows_.reset();
        buses_.reset();
    }

    void storedValuesShowInTheirControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        for (const StoredControl& row : storedControls())
            QTest::newRow(row.setting) << QString::fromLatin1(row.control) << row.value;
    }
    void storedValuesShowInTheirControls() {
        QFETCH(QString, control);
        QFETCH(QString, value);
        if (control == QLatin1String("cbFontName"))
            QVERIFY2(QFontDatabase::families().contains(value),
                     "the menu font the store names is missing: scripts/setup.sh installs it");
        auto* widget = form_->findChild<QWidget*>(control);
        QVERIFY2(widget, qPrintable(control));
        // Expands the mark in the path rows; the other values do not contain it and stay as they
        // are.
        value.replace(QString::fromLatin1(kProgramFolder), config_test::programDir());
        QCOMPARE(shown(widget), value);
    }

    // Last: Apply writes the store again.
    void applyWritesTheSameRows() {
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")),
                 "the menu font the store names is missing: scripts/setup.sh installs it");
        QFile fixture(wayfold_test::fixturePath(kFixture));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray stored = fixture.readAll();
        // Counted beforehand, so that messages sent while the windows were starting do not matter
        // and Apply has to announce exactly one reread.
        const int announced = buses_->sentByUtility(organizer::Message::RereadConfig);
        form_->btnApplyClick();
        QCOMPARE(buses_->sentByUtility(organizer::Message::RereadConfig), announced + 1);
        const QByteArray written = dumpStore();
        // Line by line first, so that a failure names the row.
        const QList<QByteArray> before = stored.split('\n');
        const QList<QByteArray> after = written.split('\n');
        // The shorter list sets the limit, so the loop stays in range when rows are missing or
        // extra. The comparison of the whole texts after it catches that difference.
        for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
            QCOMPARE(after[i], before[i]);
        QCOMPARE(written, stored);
    }
};

WAYFOLD_TEST(SettingsStoreCompatTest)

#include "tst_settings_store_compat.moc"
