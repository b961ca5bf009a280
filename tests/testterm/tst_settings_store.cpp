/*
 * Starts and closes the main window against a registry-like store and checks which settings are
 * read, migrated, kept, overwritten or deleted. A typical test prepares the store with the helpers
 * or a RegistryKey, queues an answer for the message boxes, starts a Window, and then compares
 * controls, box records and stored values. The store and the box records are shared by the whole
 * program, so init() empties both before a test runs. Closing a window saves its settings as long
 * as SaveSettingsOnClose is set, so tests that must leave the store alone clear that flag first.
 * Two tests move the store to a small disk that can be filled, and others lock the store or make
 * one write fail.
 */
#include "tests/support/wayfold_test.h"
#include "tests/testterm/controls.h"
#include "tests/testterm/started_window.h"

#include "testterm/main_form.h"
#include "testterm/settings_store.h"
#include "testterm/widgets/license_form.h"

#include "platform/registry.h"
#include "platform/widgets/message_box.h"
#include "tests/support/small_disk.h"
#include "tests/support/store_faults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace kestrum;
using control_test::find;
using platform::BoxResult;
using platform::ReadStatus;
using platform::RegistryKey;
using platform::ValueType;
namespace box_test = platform::box_test;

namespace {

const QString kKey = QString::fromLatin1(kSettingsKeyPath);

// A main window whose modal windows never block: each licence window is counted and
// closed with its Close button, with "Don't show later" as `dontShowLater` says.
struct Window {
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    int licenseShown = 0;
    bool dontShowLater = false;

    // The hook captures this, so a Window has to stay where it was built: a moved one would leave
    // the form calling into the old object. Tests declare it as a local variable and go on using
    // it there.
    Window() {
        form->runModal = [this](QDialog& dialog) {
            // Counting comes before the cast, so any dialog run through the hook raises the count,
            // whatever its type. For a licence window the check box is set before the click,
            // because the click ends the dialog and a later change would come too late.
            ++licenseShown;
            if (auto* license = qobject_cast<TLicenseForm*>(&dialog)) {
                find<QCheckBox>(license, "DontShowLaterCheckBox")->setChecked(dontShowLater);
                find<QPushButton>(license, "CloseBitBtn")->click();
            }
            // 1 is the value of QDialog::Accepted, so the form sees the dialog as accepted without
            // an event loop having run.
            return 1;
        };
    }
    void start() { control_test::showStarted(*form); }
    void close() { form->close(); }
};

// Opens the key anew for the read, without creating it, so a check cannot bring a missing store
// into being. The fallback text keeps a value that could not be read apart from one stored as an
// empty string.
QByteArray storedString(const QString& name) {
    return RegistryKey(kKey, false).readString(name).valueOr("<missing>");
}

// Returns -999 when the value cannot be read as an integer, be it absent or of another type. No
// test here stores that number, so a comparison with an expected value fails plainly instead of
// matching by chance.
int storedInteger(const QString& name) {
    const auto value = RegistryKey(kKey, false).readInteger(name);
    return value.ok() ? *value : -999;
}

// Writes a complete store of the current layout, as a save of the window would.
void writeFullStore() {
    // The window is built but not started, so the controls still hold what construction gave them
    // and no licence window or question comes up. When a QVERIFY fails in this helper it returns
    // from the helper alone; the test is marked as failed but its own code runs on.
    Window window;
    window.form->SaveSettingsOnClose = true;
    QVERIFY(SaveMainSettings(*window.form).ok());
    // The save has been made above; with the flag off, the end of this window does not write a
    // second time.
    window.form->SaveSettingsOnClose = false;
}

// The user's settings as an earlier session left them: baud index 6, the licence
// accepted for good, the UDP tab's local port 5000.
void storeUserSettings() {
    // Each of the three settings differs from its default: baud index 6 against 4, ShowLicense 0
    // against 1, local port 5000 against 4023. A store that was reset or overwritten with defaults
    // therefore shows up in the tests that read them back.
    Window window;
    window.dontShowLater = true;
    window.start();
    find<QComboBox>(window.form->serialTab(), "ComPortBaudComboBox")->setCurrentIndex(6);
    find<QLineEdit>(window.form->udpTab(), "UDPServerLocalPortEdit")->setText("5000");
    window.close();
}

// Points the store at `file` while it lives, as a program started with it.
class StoreAt {
public:
    // Keeps the earlier value of the variable so that the destructor can put it back. Declare the
    // object after the disk that holds the file: locals are destroyed in reverse order, so the
    // store is then closed while the disk still exists.
    explicit StoreAt(const QString& file) : m_saved(qgetenv("WAYFOLD_REGISTRY_FILE")) {
        qputenv("WAYFOLD_REGISTRY_FILE", QFile::encodeName(file));
    }
    // The store is closed before the variable is restored, so the next access opens the file named
    // by the restored value instead of going on with the one used here.
    ~StoreAt() {
        RegistryKey::closeStore();
        qputenv("WAYFOLD_REGISTRY_FILE", m_saved);
    }

private:
    QByteArray m_saved;
};

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and before every data row, so rows do not see
    // each other's stores. Deleting the whole Software tree also removes the old tool's key and
    // the neighbouring keys some tests create. The result is ignored because there may be nothing
    // to delete.
    void init() {
        (void)RegistryKey::deleteKey(QStringLiteral("Software"));
        box_test::clear();
    }

    void firstStartShowsLicenseAndWritesEverythingAtClose() {
        Window window;
        window.start();
        QCOMPARE(window.licenseShown, 1);
        QVERIFY(box_test::records().isEmpty()); // no question, no error
        QVERIFY(window.form->settingsLoad().values.ok());
        // The timer is polled for, not checked at once, since it may become active only after the
        // event loop has run for a while.
        QTRY_VERIFY(find<QTimer>(window.form->udpSetupTab(), "InitSearchTimer")->isActive());
        QVERIFY(!RegistryKey::keyExists(kKey)); // nothing written before closing
        window.close();

        RegistryKey key(kKey, false);
        QVERIFY(key.isOpen());
        QCOMPARE(key.valueType("Version"), ValueType::String);
        QCOMPARE(storedString("Version"), QByteArray("3.2.8"));
        // Goes through the program's own table of stored values, so a value added there is covered
        // without a change here. Flags and numbers are both expected as Integer, and text is
        // compared in its Latin-1 form, as it is stored.
        for (const StoredValue& value : mainStoredValues()) {
            const ValueType expected =
                value.kind == StoredKind::String ? ValueType::String : ValueType::Integer;
            QVERIFY2(key.valueType(value.name) == expected, qPrintable(value.name));
            if (value.kind == StoredKind::String)
                QCOMPARE(storedString(value.name), value.defaultValue.toString().toLatin1());
            else
                QCOMPARE(storedInteger(value.name), value.defaultValue.toInt());
        }
        // The loop above compares the store with the table's own defaults, so a default changed by
        // mistake would pass there. These literal numbers and texts pin a few of them
        // independently.
        QCOMPARE(storedInteger("ShowLicense"), 1);
        QCOMPARE(storedInteger("Serial_ComPortBaud"), 4);
        QCOMPARE(storedInteger("Serial_ComPortDataSize"), 1);
        QCOMPARE(storedString("UDPServer_LocalPort"), QByteArray("4023"));
    }

    void savedValuesComeBackAtNextStart() {
        {
            // The inner scope destroys the first window before the second is built, so the values
            // checked below can have come back only through the store.
            Window window;
            window.dontShowLater = true;
            window.start();
            QVERIFY(!window.form->ShowLicense);
            find<QComboBox>(window.form->serialTab(), "ComPortBaudComboBox")->setCurrentIndex(10);
            find<QComboBox>(window.form->serialTab(), "ComPortNameComboBox")
                ->setEditText("/dev/ttyUSB0");
            find<QLineEdit>(window.form->tcpClientTab(), "TCPClientSendEdit2")
                ->setText(QString::fromUtf8("caf\u00e9<CR>"));
            find<QCheckBox>(window.form->testModeTab(), "TestSendCheckBox3")->setChecked(true);
            find<QLineEdit>(window.form->udpTab(), "UDPServerLocalPortEdit")->setText("5000");
            window.close();
        }
        // The accented letter goes in as two UTF-8 bytes and is stored as the single Latin-1 byte
        // E9. The escape in the literal ends at the angle bracket, which is not a hexadecimal
        // digit; a letter from a to f placed there would become part of it.
        QCOMPARE(storedString("TCPClient_Send2"), QByteArray("caf\xe9<CR>"));
        Window window;
        window.start();
        QCOMPARE(window.licenseShown, 0);
        QCOMPARE(find<QComboBox>(window.form->serialTab(), "ComPortBaudComboBox")->currentIndex(),
                 10);
        QCOMPARE(find<QComboBox>(window.form->serialTab(), "ComPortNameComboBox")->currentText(),
                 QString("/dev/ttyUSB0"));
        QCOMPARE(find<QLineEdit>(window.form->tcpClientTab(), "TCPClientSendEdit2")->text(),
                 QString::fromUtf8("caf\u00e9<CR>"));
        QVERIFY(find<QCheckBox>(window.form->testModeTab(), "TestSendCheckBox3")->isChecked());
        QCOMPARE(find<QLineEdit>(window.form->udpTab(), "UDPServerLocalPortEdit")->text(),
                 QString("5000"));
        // This window was opened to read; with the flag off, its end leaves the store as the first
        // window wrote it.
        window.form->SaveSettingsOnClose = false;
    }

    // The boxes a tab's connection holds in its own groups (the address row, the server's
    // settings, the UDP redirections) are stored and read back under their names as the
    // tab's other controls are: a text box by its text, a check box as 1 or 0.
    void linkControlsComeBackAtNextStart_data() {
        // A row names the page, the control's object name, the name of its stored value and the
        // text to enter. An empty text selects the check box path, so a text box cannot be tested
        // with empty input through this table.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text"); // empty: a check box, turned from its default
        QTest::newRow("TCP client address") << int(PageTcpClient) << "TCPClientIPAddressEdit"
                                            << "TCPClient_IPAddress"
                                            << "127.0.0.7";
        QTest::newRow("TCP client port") << int(PageTcpClient) << "TCPClientPortEdit"
                                         << "TCPClient_Port"
                                         << "2101";
        QTest::newRow("TCP client redirect") << int(PageTcpClient) << "RedirectC2UDPCheckBox"
                                             << "TCPClient_RedirectToUDP"
                                             << "";
        QTest::newRow("TCP server port") << int(PageTcpServer) << "TCPServerPortEdit"
                                         << "TCPServer_Port"
                                         << "2323";
        QTest::newRow("TCP server authorization") << int(PageTcpServer) << "TCPServerAuthCheckBox"
                                                  << "TCPServer_Auth"
                                                  << "";
        QTest::newRow("TCP server echo") << int(PageTcpServer) << "TCPServerEchoCheckBox"
                                         << "TCPServer_Echo"
                                         << "";
        QTest::newRow("TCP server redirect") << int(PageTcpServer) << "RedirectS2UDPCheckBox"
                                             << "TCPServer_RedirectToUDP"
                                             << "";
        QTest::newRow("UDP address") << int(PageUdp) << "UDPServerIPAddressEdit"
                                     << "UDPServer_IPAddress"
                                     << "127.0.0.9";
        QTest::newRow("UDP module port") << int(PageUdp) << "UDPServerModulePortEdit"
                                         << "UDPServer_ModulePort"
                                         << "4100";
        QTest::newRow("UDP local port") << int(PageUdp) << "UDPServerLocalPortEdit"
                                        << "UDPServer_LocalPort"
                                        << "5001";
        QTest::newRow("UDP echo") << int(PageUdp) << "UDPServerEchoCheckBox"
                                  << "UDPServer_Echo"
                                  << "";
        QTest::newRow("UDP to TCP server") << int(PageUdp) << "TCPServerRedirectCheckBox"
                                           << "UDPServer_RedirectToTCPS"
                                           << "";
        QTest::newRow("UDP to TCP client") << int(PageUdp) << "TCPClientRedirectCheckBox"
                                           << "UDPServer_RedirectToTCPC"
                                           << "";
        QTest::newRow("Test Mode address") << int(PageTestMode) << "TestIPAddressEdit"
                                           << "Test_IPAddress"
                                           << "127.0.0.11";
        QTest::newRow("Test Mode port") << int(PageTestMode) << "TestPortEdit"
                                        << "Test_Port"
                                        << "2102";
        QTest::newRow("Test Mode keep connection") << int(PageTestMode) << "TestKeepConCheckBox"
                                                   << "Test_KeepCon"
                                                   << "";
    }
    void linkControlsComeBackAtNextStart() {
        // One body serves both kinds of control. The first window changes the control and saves by
        // closing, the store is checked directly, and then a second window has to show the same
        // state. Checking the store in between tells a failed save from a failed load.
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, text);
        bool checked = false;
        {
            Window window;
            window.dontShowLater = true;
            window.start();
            const Tab& tab = window.form->tab(page);
            if (text.isEmpty()) {
                auto* box = find<QCheckBox>(tab, control);
                // The box is turned from whatever state it starts in, so the test needs no
                // knowledge of its default. Had the value not been saved or loaded, the second
                // window would show the opposite state.
                checked = !box->isChecked();
                box->setChecked(checked);
            } else {
                find<QLineEdit>(tab, control)->setText(text);
            }
            window.close();
        }
        if (text.isEmpty())
            QCOMPARE(storedInteger(name), checked ? 1 : 0);
        else
            QCOMPARE(storedString(name), text.toLatin1());
        Window window;
        window.start();
        const Tab& tab = window.form->tab(page);
        if (text.isEmpty())
            QCOMPARE(find<QCheckBox>(tab, control)->isChecked(), checked);
        else
            QCOMPARE(find<QLineEdit>(tab, control)->text(), text);
        window.form->SaveSettingsOnClose = false;
    }

    // Each start version runs its own step and every later one; `firstStep` is the index
    // of the first step that applies (8: none).
    void migrationSteps_data() {
        // The result column is what the migration returns: 3.2.5 as soon as at least one step ran,
        // otherwise the version that was passed in. So 3.2.4 runs step 7 alone and gives 3.2.5,
        // while 3.2.8 runs none and stays 3.2.8.
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("firstStep");
        QTest::addColumn<QString>("result");
        QTest::newRow("2.6.1b runs all eight") << "2.6.1b" << 0 << "3.2.5";
        QTest::newRow("2.6.1d") << "2.6.1d" << 0 << "3.2.5";
        QTest::newRow("2.6.2") << "2.6.2" << 1 << "3.2.5";
        QTest::newRow("2.6.3a") << "2.6.3a" << 2 << "3.2.5";
        QTest::newRow("2.6.6") << "2.6.6" << 2 << "3.2.5";
        QTest::newRow("2.6.10") << "2.6.10" << 3 << "3.2.5";
        QTest::newRow("2.7") << "2.7" << 4 << "3.2.5";
        QTest::newRow("2.7.5") << "2.7.5" << 5 << "3.2.5";
        QTest::newRow("2.8.1") << "2.8.1" << 6 << "3.2.5";
        QTest::newRow("3.0.9") << "3.0.9" << 6 << "3.2.5";
        QTest::newRow("3.0.10") << "3.0.10" << 7 << "3.2.5";
        QTest::newRow("3.2.4") << "3.2.4" << 7 << "3.2.5";
        QTest::newRow("3.2.5 is current") << "3.2.5" << 8 << "3.2.5";
        QTest::newRow("3.2.8 is current") << "3.2.8" << 8 << "3.2.8";
        // The start step is found by matching the version text exactly, not by ordering. 2.6.1B
        // differs from the listed 2.6.1b in case alone and runs nothing.
        QTest::newRow("comparison is case-sensitive") << "2.6.1B" << 8 << "2.6.1B";
        QTest::newRow("empty") << "" << 8 << "";
        QTest::newRow("later release") << "3.3.0" << 8 << "3.3.0";
        // By order this release lies between 3.0.10 and 3.2.4, which both start at step 7, yet it
        // matches no step and its values stay untouched.
        QTest::newRow("3.0.11 is in no list") << "3.0.11" << 8 << "3.0.11";
    }
    void migrationSteps() {
        QFETCH(QString, version);
        QFETCH(int, firstStep);
        QFETCH(QString, result);
        const QStringList panes = {"Serial", "TCPClient", "TCPServer", "UDPServer", "Test"};
        // The version is handed to the migration as an argument, so no Version value is written
        // here. The values seeded below are the opposite of what the steps leave behind, which
        // makes it visible for every step whether it ran.
        RegistryKey key(kKey, true);
        QVERIFY(key.writeInteger("Test_NVTEnable", 1));
        QVERIFY(key.writeString("UDPServer_Send", "old send"));
        QVERIFY(key.writeInteger("Serial_ComPortDataSize", 0));
        QVERIFY(key.writeInteger("ShowLicense", 0));
        QVERIFY(key.writeInteger("Test_KeepCon", 0));
        for (const QString& pane : panes) {
            QVERIFY(key.writeInteger(pane + "_WordWrapEnable", 0));
            QVERIFY(key.writeInteger(pane + "_WindowMaxLength", 9));
            QVERIFY(key.writeInteger(pane + "_RecieveDisable", 1));
        }
        for (const char* name : {"UDPServer_RedirectToTCPS", "UDPServer_RedirectToTCPC",
                                 "TCPClient_RedirectToUDP", "TCPServer_RedirectToUDP"})
            QVERIFY(key.writeInteger(name, 1));

        QCOMPARE(migrateStoredValues(key, version), result);

        // A step counts as run when its index is not below firstStep. For 2.7.5, with firstStep 5,
        // WindowMaxLength stays 9 because step 4 is skipped, RecieveDisable is gone through step
        // 5, the redirections become 0 through step 6 and Test_KeepCon becomes 1 through step 7.
        const auto ran = [&](int step) { return step >= firstStep; };
        QCOMPARE(key.valueExists("Test_NVTEnable"), !ran(0));
        QCOMPARE(key.valueExists("UDPServer_Send"), !ran(1));
        // Step 1 carries the text over to the new name as well as removing the old one. When the
        // step is skipped the new name must not exist at all.
        QCOMPARE(storedString("UDPServer_Send1"), ran(1) ? QByteArray("old send") : "<missing>");
        QCOMPARE(storedInteger("Serial_ComPortDataSize"), ran(2) ? 1 : 0);
        QCOMPARE(storedInteger("ShowLicense"), ran(3) ? 1 : 0);
        for (const QString& pane : panes) {
            QCOMPARE(storedInteger(pane + "_WordWrapEnable"), ran(1) ? 1 : 0);
            QCOMPARE(storedInteger(pane + "_WindowMaxLength"), ran(4) ? 5 : 9);
            QCOMPARE(key.valueExists(pane + "_RecieveDisable"), !ran(5));
        }
        QCOMPARE(storedInteger("TCPServer_RedirectToUDP"), ran(6) ? 0 : 1);
        QCOMPARE(storedInteger("UDPServer_RedirectToTCPC"), ran(6) ? 0 : 1);
        QCOMPARE(storedInteger("Test_KeepCon"), ran(7) ? 1 : 0);
    }

    void readableAndLaterVersions_data() {
        // Readable covers the layout from 3.2.5 to 3.2.8 without migration, and later means beyond
        // 3.2.8. Both can be false, as for 3.2.4, an empty text or a word that is no version, but
        // no row expects both to be true.
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("later");
        QTest::newRow("3.2.5") << "3.2.5" << true << false;
        QTest::newRow("3.2.8") << "3.2.8" << true << false;
        QTest::newRow("3.2.4") << "3.2.4" << false << false;
        QTest::newRow("3.2.9") << "3.2.9" << false << true;
        // Parts are compared as numbers: 10 is greater than 2, so 3.10 is later than 3.2.8,
        // although a plain text comparison would put it earlier.
        QTest::newRow("3.10") << "3.10" << false << true;
        // A letter or a further part after 3.2.8 makes the version later, and neither form is
        // readable.
        QTest::newRow("3.2.8a") << "3.2.8a" << false << true;
        QTest::newRow("3.2.8.1") << "3.2.8.1" << false << true;
        QTest::newRow("4") << "4" << false << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("not a version") << "beta" << false << false;
        QTest::newRow("2.6.1a") << "2.6.1a" << false << false;
    }
    void readableAndLaterVersions() {
        QFETCH(QString, version);
        QFETCH(bool, readable);
        QFETCH(bool, later);
        QCOMPARE(isReadableVersion(version), readable);
        QCOMPARE(isLaterVersion(version), later);
    }

    void olderStoreIsMigratedThenRead() {
        writeFullStore();
        RegistryKey key(kKey, false);
        // Relabels a complete store as 2.7.5, which makes steps 5 to 7 apply. The next two writes
        // give steps 5 and 7 something to change, and the address is a user value that has to come
        // through the migration unchanged.
        QVERIFY(key.writeString("Version", "2.7.5"));
        QVERIFY(key.writeInteger("Serial_RecieveDisable", 1));
        QVERIFY(key.writeInteger("Test_KeepCon", 0));
        QVERIFY(key.writeString("TCPClient_IPAddress", "10.0.0.7"));
        Window window;
        window.start();
        QVERIFY(window.form->settingsLoad().values.ok());
        QCOMPARE(window.form->settingsLoad().storedVersion, QString("2.7.5"));
        QVERIFY(!key.valueExists("Serial_RecieveDisable"));
        QVERIFY(find<QCheckBox>(window.form->testModeTab(), "TestKeepConCheckBox")->isChecked());
        QCOMPARE(find<QLineEdit>(window.form->tcpClientTab(), "TCPClientIPAddressEdit")->text(),
                 QString("10.0.0.7"));
        // "Version" is rewritten only by the closing save.
        QCOMPARE(storedString("Version"), QByteArray("2.7.5"));
        window.close();
        QCOMPARE(storedString("Version"), QByteArray("3.2.8"));
    }

    // The read stops at the first flag or number that is missing or mistyped: what was
    // read before it stays, the rest keeps its design value.
    void strictReadStopsAtFirstBadValue_data() {
        // Missing and mistyped values give different messages. A text stored as a number is an
        // error too, whereas a text that is absent is not; missingTextReadsAsEmpty covers that
        // case.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("damage"); // 0 delete, 1 store as string, 2 store as integer
        QTest::addColumn<QString>("error");
        QTest::newRow("missing number")
            << "Serial_ComPortParity" << 0 << "Failed to get data for 'Serial_ComPortParity'";
        QTest::newRow("number stored as text")
            << "Serial_ComPortParity" << 1 << "Invalid data type for 'Serial_ComPortParity'";
        QTest::newRow("flag stored as text")
            << "Serial_SendHex1" << 1 << "Invalid data type for 'Serial_SendHex1'";
        QTest::newRow("text stored as number")
            << "Serial_Send3" << 2 << "Invalid data type for 'Serial_Send3'";
    }
    void strictReadStopsAtFirstBadValue() {
        QFETCH(QString, name);
        QFETCH(int, damage);
        QFETCH(QString, error);
        writeFullStore();
        RegistryKey key(kKey, false);
        QVERIFY(key.writeInteger("Serial_ComPortBaud", 7));     // before every damaged value
        QVERIFY(key.writeString("Test_IPAddress", "10.1.1.1")); // after every damaged value
        // Deleting tests absence; writing the value again under the same name with the other type
        // tests the type check.
        if (damage == 0)
            (void)key.deleteValue(name);
        else if (damage == 1)
            QVERIFY(key.writeString(name, "1"));
        else
            QVERIFY(key.writeInteger(name, 1));

        Window window;
        window.start();
        QVERIFY(!window.form->settingsLoad().values.ok());
        QCOMPARE(window.form->settingsLoad().values.error(), error);
        // Exactly one error box with the same text as the load result: the failure is told once
        // and the start does not go on to report later values.
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text, error);
        QCOMPARE(box_test::last().kind, platform::BoxKind::Error);
        QCOMPARE(find<QComboBox>(window.form->serialTab(), "ComPortBaudComboBox")->currentIndex(),
                 7);
        QCOMPARE(find<QLineEdit>(window.form->testModeTab(), "TestIPAddressEdit")->text(),
                 QString("192.168.1.60"));
        QCOMPARE(window.licenseShown, 1); // still shown
        // The remaining steps are skipped.
        QVERIFY(!find<QTimer>(window.form->udpSetupTab(), "InitSearchTimer")->isActive());
        window.form->SaveSettingsOnClose = false;
    }

    void missingTextReadsAsEmpty() {
        writeFullStore();
        // Unlike a missing number, a missing text does not end the read: its box comes up empty,
        // the load still counts as successful, and the port 2323 arrives in its control.
        RegistryKey key(kKey, false);
        (void)key.deleteValue("TCPClient_IPAddress");
        QVERIFY(key.writeString("Test_Port", "2323"));
        Window window;
        window.start();
        QVERIFY(window.form->settingsLoad().values.ok());
        QCOMPARE(find<QLineEdit>(window.form->tcpClientTab(), "TCPClientIPAddressEdit")->text(),
                 QString());
        QCOMPARE(find<QLineEdit>(window.form->testModeTab(), "TestPortEdit")->text(),
                 QString("2323"));
        window.form->SaveSettingsOnClose = false;
    }

    void unknownVersionReadsNothingAndIsOverwritten_data() {
        QTest::addColumn<QString>("version");
        QTest::newRow("empty") << "";
        QTest::newRow("older than any step") << "2.6.0";
    }
    void unknownVersionReadsNothingAndIsOverwritten() {
        QFETCH(QString, version);
        writeFullStore();
        RegistryKey key(kKey, false);
        // With neither a readable version nor a matching step, the start reports no error but
        // takes nothing from the store. Port 2323 and ShowLicense 0 are there to prove it: the
        // window shows port 23 and the licence comes up again.
        QVERIFY(key.writeString("Version", version.toLatin1()));
        QVERIFY(key.writeString("Test_Port", "2323"));
        QVERIFY(key.writeInteger("ShowLicense", 0));
        Window window;
        window.start();
        QVERIFY(window.form->settingsLoad().values.ok());
        QCOMPARE(find<QLineEdit>(window.form->testModeTab(), "TestPortEdit")->text(),
                 QString("23"));
        QCOMPARE(window.licenseShown, 1);
        // The flag is left on here, so closing writes the window's own values over the store: the
        // port goes from 2323 to 23 and the version becomes current.
        window.close();
        QCOMPARE(storedString("Version"), QByteArray("3.2.8"));
        QCOMPARE(storedString("Test_Port"), QByteArray("23"));
    }

    void laterStoreIsLeftAsItIs() {
        writeFullStore();
        RegistryKey key(kKey, false);
        QVERIFY(key.writeString("Version", "3.3.0"));
        QVERIFY(key.writeString("Test_Port", "2323"));
        // A name this program does not know stands for data of the later release, which has to
        // survive the session.
        QVERIFY(key.writeInteger("Future_Value", 42));
        Window window;
        window.start();
        QVERIFY(window.form->settingsLoad().storeIsLater);
        QCOMPARE(find<QLineEdit>(window.form->testModeTab(), "TestPortEdit")->text(),
                 QString("23"));
        // The edit gives the closing save a real change to write, and SaveSettingsOnClose is not
        // cleared. The store staying at 2323 is therefore due to its later version and not to a
        // lack of changes.
        find<QLineEdit>(window.form->testModeTab(), "TestPortEdit")->setText("99");
        window.close();
        QCOMPARE(storedString("Version"), QByteArray("3.3.0"));
        QCOMPARE(storedString("Test_Port"), QByteArray("2323"));
        QCOMPARE(storedInteger("Future_Value"), 42);
    }

    void oldToolStoreQuestion_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("otherKeyUnderNV");
        QTest::newRow("yes, nothing else") << true << false;
        QTest::newRow("yes, another key stays") << true << true;
        QTest::newRow("no") << false << false;
    }
    void oldToolStoreQuestion() {
        QFETCH(bool, yes);
        QFETCH(bool, otherKeyUnderNV);
        QVERIFY(RegistryKey(kOldSettingsKeyPath, true).writeString("Version", "2.5.3"));
        if (otherKeyUnderNV)
            RegistryKey("Software\\NV\\Other", true);
        // The answer has to be queued before start(), because the question is asked during the
        // start.
        box_test::answer(yes ? BoxResult::Yes : BoxResult::No);
        Window window;
        window.start();
        QCOMPARE(box_test::records().size(), 1);
        QCOMPARE(box_test::last().text,
                 QString("Register information of Kestrum SETUP 2.5.3 (or older) or Tarnel "
                         "SETUP was found. Delete it? "));
        QCOMPARE(box_test::last().buttons, platform::BoxButtons::YesNo);
        QCOMPARE(RegistryKey::keyExists(kOldSettingsKeyPath), !yes);
        // The parent key goes only when the answer was yes and nothing else lies under it. With
        // yes and another key the condition is false or true, so it stays; with yes and no other
        // key it is false and the parent must be gone.
        QCOMPARE(RegistryKey::keyExists(kOldMakerKeyPath), !yes || otherKeyUnderNV);
        QCOMPARE(window.licenseShown, 1);
        // Closing without a save leaves the program without a store of its own, which is the
        // condition for asking again at the next start.
        window.form->SaveSettingsOnClose = false;
        window.close();

        // The question comes back until the program has saved its own store once.
        box_test::clear();
        box_test::answer(BoxResult::No);
        Window again;
        again.start();
        // After yes the old key is gone and there is nothing to ask about; after no it is still
        // there and the question comes once more. Closing this window saves, so the third start
        // asks nothing even though the old key remains in the no row.
        QCOMPARE(box_test::records().size(), yes ? 0 : 1);
        again.close();
        box_test::clear();
        Window saved;
        saved.start();
        QVERIFY(box_test::records().isEmpty());
        saved.form->SaveSettingsOnClose = false;
    }

    void clearStoredSettings_data() {
        QTest::addColumn<bool>("storeExists");
        QTest::addColumn<bool>("otherKeyUnderNorvik");
        QTest::newRow("store") << true << false;
        QTest::newRow("store beside another program's key") << true << true;
        QTest::newRow("no store") << false << false;
    }
    void clearStoredSettings() {
        QFETCH(bool, storeExists);
        QFETCH(bool, otherKeyUnderNorvik);
        if (storeExists)
            writeFullStore();
        if (otherKeyUnderNorvik)
            RegistryKey("Software\\Norvik\\Other", true);

        box_test::answer(BoxResult::No);
        // The outcome has two layers: ok() says that nothing failed, and the value says whether
        // the records were cleared. A declined question is thus a success with the value false,
        // and the store is as it was.
        const platform::Outcome<bool> kept = ClearStoredSettings(nullptr);
        QVERIFY(kept.ok());
        QVERIFY(!kept.value());
        QCOMPARE(box_test::last().text, QString("Delete register records and exit program?"));
        QCOMPARE(RegistryKey::keyExists(kKey), storeExists);

        box_test::answer(BoxResult::Yes);
        // Agreeing gives true even in the row without a store, so having nothing to delete is no
        // error. The maker's key disappears along with the settings unless another program's key
        // lies beneath it.
        const platform::Outcome<bool> cleared = ClearStoredSettings(nullptr);
        QVERIFY(cleared.ok());
        QVERIFY(cleared.value());
        QVERIFY(!RegistryKey::keyExists(kKey));
        QCOMPARE(RegistryKey::keyExists(kMakerKeyPath), otherKeyUnderNorvik);
    }

    void setDefaultSettingsEndsWithoutSaving() {
        Window window;
        window.start();
        box_test::answer(BoxResult::Yes);
        find<QAction>(window.form.get(), "SetDefaultSettingsItem")->trigger();
        // The action has to turn the flag off before the window closes; otherwise the closing save
        // would write the store again right after it was deleted, and the last check would find
        // the key.
        QVERIFY(!window.form->SaveSettingsOnClose);
        QVERIFY(window.form->panesDestroyed()); // the window closed
        QVERIFY(!RegistryKey::keyExists(kKey));
    }

    void setDefaultSettingsAnsweredNoChangesNothing() {
        writeFullStore();
        Window window;
        window.start();
        box_test::answer(BoxResult::No);
        find<QAction>(window.form.get(), "SetDefaultSettingsItem")->trigger();
        // Declining leaves the session as it was, so a later ordinary close would still save.
        QVERIFY(window.form->SaveSettingsOnClose);
        QVERIFY(!window.form->panesDestroyed());
        QVERIFY(RegistryKey::keyExists(kKey));
        window.form->SaveSettingsOnClose = false;
    }

    // A store that cannot delete its records (its disk is full) says so; the window stays
    // open and the records are all there.
    void setDefaultSettingsThatFailIsTold() {
        WAYFOLD_SMALL_DISK(disk, 4096);
        StoreAt store(disk.filePath("registry.db"));
        // The settings are written while the disk still has room. The store is then closed and the
        // disk filled, so the window below opens an existing store on a full disk.
        storeUserSettings();
        RegistryKey::closeStore();
        QVERIFY(disk.fill());
        {
            Window window;
            window.start();
            // Drops whatever the start may have recorded, so the count of two below is exactly the
            // question followed by the error.
            box_test::clear();
            box_test::answer(BoxResult::Yes);
            find<QAction>(window.form.get(), "SetDefaultSettingsItem")->trigger();
            const auto said = box_test::records();
            QCOMPARE(said.size(), 2);
            QCOMPARE(said[0].text, QString("Delete register records and exit program?"));
            QCOMPARE(said[1].kind, platform::BoxKind::Error);
            QVERIFY2(said[1].text.startsWith("Settings could not be deleted: "),
                     qPrintable(said[1].text));
            QVERIFY(window.form->SaveSettingsOnClose);
            QVERIFY(!window.form->panesDestroyed());
            window.form->SaveSettingsOnClose = false;
        }
        // The store is closed and opened again for these checks, so they read what is in the file
        // and not what an open connection may hold. Baud index 6 shows that the failed deletion
        // took nothing with it.
        RegistryKey::closeStore();
        disk.unfill();
        QVERIFY(RegistryKey::keyExists(kKey));
        QCOMPARE(storedInteger("Serial_ComPortBaud"), 6);
    }

    void storeHeldAtStartKeepsTheUserSettings() {
        storeUserSettings();
        QCOMPARE(storedInteger("Serial_ComPortBaud"), 6);
        QCOMPARE(storedInteger("ShowLicense"), 0);
        // Kestrum starts while another program holds the store.
        RegistryKey::closeStore();
        wayfold_test::StoreHolder holder;
        QVERIFY(holder.start());
        Window window;
        window.start();
        const auto said = box_test::records();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].text.contains("Kestrum could not read its settings"),
                 qPrintable(said[0].text));
        QVERIFY2(said[0].text.contains("database is locked"), qPrintable(said[0].text));
        // Nothing could be read, so the window shows the default index 4, not the stored 6, and
        // brings up the licence that the user had already dismissed for good.
        QCOMPARE(find<QComboBox>(window.form->serialTab(), "ComPortBaudComboBox")->currentIndex(),
                 4);
        QCOMPARE(window.licenseShown, 1);
        // The user changes one setting; the store is free again before the close.
        find<QLineEdit>(window.form->testModeTab(), "TestPortEdit")->setText("2424");
        // The lock must be gone before close(), or the save would meet it as well.
        QVERIFY(holder.release());
        window.close();
        QCOMPARE(box_test::records().size(), 1); // saved without an error

        RegistryKey::closeStore();
        // After a failed read the close writes what the user changed, not the whole window. The
        // port becomes 2424, while baud stays 6 although the window showed 4, and ShowLicense
        // stays 0 although the licence was shown again.
        QCOMPARE(storedString("Test_Port"), QByteArray("2424"));
        QCOMPARE(storedInteger("Serial_ComPortBaud"), 6);
        QCOMPARE(storedInteger("ShowLicense"), 0);
        QCOMPARE(storedString("UDPServer_LocalPort"), QByteArray("5000"));
        QCOMPARE(storedString("Version"), QByteArray("3.2.8"));
    }

    // A pane's value that the store refuses is told at the close, and the values after
    // it are written all the same.
    void refusedPaneValueIsToldAtTheClose() {
        writeFullStore();
        // An older version in the store makes the final check mean something: finding 3.2.8 there
        // proves that Version was written after the refused value, and not left over from the full
        // store.
        QVERIFY(RegistryKey(kKey, true).writeString("Version", "3.2.7"));
        QVERIFY(wayfold_test::failStoreWritesOf("serial_hexenable", "disk full"));
        {
            Window window;
            window.start();
            QVERIFY(window.form->settingsLoad().values.ok());
            box_test::clear();
            window.close();
        }
        // Writes are allowed again before the results are compared, so a comparison failing below
        // does not leave the fault in place for the next test.
        QVERIFY(wayfold_test::restoreStoreWrites());
        const auto said = box_test::records();
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0].kind, platform::BoxKind::Error);
        QVERIFY2(said[0].text.startsWith("Settings could not be saved: "),
                 qPrintable(said[0].text));
        QVERIFY2(said[0].text.contains("disk full"), qPrintable(said[0].text));
        QCOMPARE(storedString("Version"), QByteArray("3.2.8"));
    }

    void storeOnAFullDiskIsReadAndKept() {
        // Room for the log of the first save's commits, one per value.
        WAYFOLD_SMALL_DISK(disk, 4096);
        StoreAt store(disk.filePath("registry.db"));
        storeUserSettings();
        QCOMPARE(storedInteger("Serial_ComPortBaud"), 6);
        RegistryKey::closeStore();
        QVERIFY(disk.fill());
        {
            Window window;
            window.start();
            // Reading must work without free space: the load reports no failure, the stored values
            // reach the controls, and no box appears before the close.
            QVERIFY(window.form->settingsLoad().values.ok());
            QCOMPARE(window.form->settingsLoad().readFailure, QString());
            QCOMPARE(window.licenseShown, 0);
            QCOMPARE(
                find<QComboBox>(window.form->serialTab(), "ComPortBaudComboBox")->currentIndex(),
                6);
            QCOMPARE(find<QLineEdit>(window.form->udpTab(), "UDPServerLocalPortEdit")->text(),
                     QString("5000"));
            QVERIFY(box_test::records().isEmpty());
            // Gives the closing save a changed value to write, so that it really meets the full
            // disk.
            find<QLineEdit>(window.form->testModeTab(), "TestPortEdit")->setText("2424");
            window.close();
            // The save does not fit, and says so.
            const auto said = box_test::records();
            QCOMPARE(said.size(), 1);
            QVERIFY2(said[0].text.startsWith("Settings could not be saved"),
                     qPrintable(said[0].text));
        }
        // Reopened after the failed save, the store must still hold the earlier values; a save
        // that got partway must not have damaged them.
        RegistryKey::closeStore();
        disk.unfill();
        QCOMPARE(storedInteger("Serial_ComPortBaud"), 6);
        QCOMPARE(storedInteger("ShowLicense"), 0);
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it; without that include the meta-object code would be missing at link time.
WAYFOLD_TEST(TestSettingsStore)
#include "tst_settings_store.moc"
