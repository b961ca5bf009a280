/*
 * Fills the launcher's settings from the organizer's registry key and writes a few integers back.
 * A read lays down the defaults first and then overrides them value by value, so a number that
 * cannot be read spoils no other setting. Each public read or write opens the key for itself, and
 * the only state carried between reads is what the caller's struct holds. The run count and the
 * selected node are written only while the registry layer reports no read failure.
 */
#include "organizer/launcher/launcher_settings.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/settings/settings_store.h"
#include "platform/codec.h"
#include "platform/registry.h"

#include <QFileInfo>

#include <array>

namespace launcher {

using organizer::kOrganizerKeyPath;

// A line's position is its action number and must agree with DblClickAction: "start CygWin" is at
// 6, as dcaStartCygwin is. Reordering or rewording a line changes what an already stored choice
// means.
const QList<QByteArray>& dblClickActionLines() {
    static const QList<QByteArray> lines = {"open Configuration window",
                                            "start Zentyr",
                                            "start last executed macro",
                                            "show desktop",
                                            "start screensaver",
                                            "lock the screen (W2K and XP)",
                                            "start CygWin"};
    return lines;
}

// Text that matches no line, empty text included, ends up as 0 and so opens the configuration;
// "show desktop" gives 3.
int dblClickActionIndex(const QByteArray& text) {
    return organizer::IndexOfOrZero(dblClickActionLines(), text);
}

namespace {

// Borrows the open key, which must outlive it. Numbers go into a target that already holds its
// fall-back, while text is returned and replaces whatever the caller had.
class Reader {
public:
    explicit Reader(const platform::RegistryKey& key) : key_(key) {}
    void integer(const char* name, int& target) const {
        if (const auto v = key_.readInteger(QLatin1String(name)))
            target = *v;
    }
    // Flags are stored as integers: 0 is false and every other number, negative ones too, is true.
    void boolean(const char* name, bool& target) const {
        if (const auto v = key_.readInteger(QLatin1String(name)))
            target = *v != 0;
    }
    QByteArray text(const char* name) const {
        return key_.readString(QLatin1String(name)).valueOr({});
    }

private:
    const platform::RegistryKey& key_;
};

} // namespace

void ReadLauncherSettings(LauncherSettings& s) {
    // Defaults; the two fonts keep what earlier reads gave them.
    const organizer::EmulatorFont emulatorFont = s.emulatorFont;
    const organizer::MenuFontSettings menuFont = s.menuFont;
    s = LauncherSettings{};
    s.emulatorFont = emulatorFont;
    s.menuFont = menuFont;
    // Set before the key is opened, so that a missing key still leaves both paths at their
    // defaults.
    s.Path2Zentyr = organizer::defaultEmulatorPath();
    s.Path2ZYSEditor = organizer::defaultEditorPath();

    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, false))
        return;
    const Reader r(key);
    r.integer("Counter", s.RunCounter);
    // A missing value leaves this empty, not at the struct's "yes", because text is assigned
    // unconditionally.
    s.ShowWelcomeBalloon = r.text("ShowWelcomeBalloon");
    r.boolean("NoColors", s.NoColors);
    r.boolean("NoPopups", s.NoPopups);
    r.integer("HotKeyValue", s.HotKeyValue);
    r.boolean("ShowNICs", s.ShowNICs);
    s.VarName = r.text("VarName");
    s.VarEmail = r.text("VarEmail");
    s.VarPhone = r.text("VarPhone");
    s.VarMobile = r.text("VarMobile");
    s.VarPager = r.text("VarPager");
    r.boolean("UseAsZYFont", s.UseAsZYFont);
    r.boolean("HideIcons", s.HideIcons);
    r.boolean("SelectLast", s.SelectLast);
    s.dblClickAction = dblClickActionIndex(r.text("DblClickActionStr"));
    s.CurrentWFXFile = r.text("LastWFXFile");
    // A remembered file that no longer exists is dropped here; the form takes an empty path to
    // mean that there is no list to load.
    if (!organizer::isExistingFile(s.CurrentWFXFile))
        s.CurrentWFXFile.clear();
    const QByteArray zentyr = r.text("Path2Zentyr");
    if (organizer::isValidProgramPath(zentyr, "zyview.exe"))
        s.Path2Zentyr = zentyr;
    r.boolean("ZYSEditNotInstalled", s.ZYSEditNotInstalled);
    // The flag wins over any stored path: the editor path is emptied and the stored one is not
    // even read.
    if (s.ZYSEditNotInstalled) {
        s.Path2ZYSEditor.clear();
    } else {
        const QByteArray editor = r.text("Path2ZYSEditor");
        if (organizer::isValidProgramPath(editor, "zysedit.exe"))
            s.Path2ZYSEditor = editor;
    }
    const QByteArray font1 = r.text("Font1Name");
    if (!font1.isEmpty())
        s.emulatorFont.name = font1;
    int number = 0;
    r.integer("Font1CharSet", number);
    if (number > 0)
        s.emulatorFont.charset = number;
    // Reset because integer() leaves its target alone when the value is missing: after a character
    // set of 204, a missing size would otherwise become 204 points.
    number = 0;
    r.integer("Font1Size", number);
    if (number > 0)
        s.emulatorFont.pointSize = number;
    const QByteArray font2 = r.text("Font2Name");
    if (!font2.isEmpty())
        s.menuFont.name = platform::fromCodePage(font2);
    r.integer("Font2Size100", s.menuFont.sizePercent);
    r.boolean("Font2Bold", s.menuFont.bold);
    r.boolean("Font2Italic", s.menuFont.italic);
    r.boolean("CheckUpdates", s.CheckUpdates);
    s.ProxyHostName = r.text("ProxyHostName");
    r.integer("ProxyPort", s.ProxyPort);
    // An out-of-range port is replaced, not clamped: 0 and 70000 both give 8080, while 65535
    // stays.
    if (s.ProxyPort < 1 || s.ProxyPort > 65535)
        s.ProxyPort = 8080;
    s.ProxyUserName = r.text("ProxyUserName");
    s.ProxyPwd = r.text("ProxyPwd");
    r.integer("ProxyType", s.ProxyType);
    if (s.ProxyType < 0 || s.ProxyType > 2)
        s.ProxyType = 0;
    s.VersionInfo = r.text("VersionInfo");
}

// The range is checked before the cast to size_t, so a negative index cannot wrap. Index 3 gives
// 15000 ms, 13 gives 300000, and -1 or 14 gives 0.
int startupDelayForIndex(int index) {
    static constexpr std::array<int, 14> kDelays = {1,      5000,   10000,  15000, 20000,
                                                    30000,  45000,  60000,  90000, 120000,
                                                    150000, 180000, 240000, 300000};
    return index >= 0 && index < int(kDelays.size()) ? kDelays[size_t(index)] : 0;
}

int ReadStartupDelay() {
    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, false))
        return 0;
    const auto text = key.readString(QStringLiteral("StartupDelay"));
    if (!text)
        return 0;
    bool ok = false;
    // The index is stored as text, and blanks around it are tolerated: " 4 " becomes 4 and so
    // 20000 ms.
    const int index = text->trimmed().toInt(&ok);
    return ok ? startupDelayForIndex(index) : 0;
}

bool ReadKill2ndInstance() {
    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, false))
        return true;
    return key.readInteger(QStringLiteral("Kill2ndInstance")).valueOr(1) != 0;
}

namespace {
void writeInteger(const char* name, int value) {
    platform::RegistryKey key;
    // The launcher's counters are its own bookkeeping: a write that fails costs a file
    // name's number or a remembered selection, and is not worth a box on every run.
    if (key.open(kOrganizerKeyPath, true))
        (void)key.writeInteger(QLatin1String(name), value);
}

// The count and the selected node follow values read at the start ("Counter",
// "SelectLast"): when the store could not be read, they follow defaults instead, and
// would replace what is stored.
bool startValuesRead() {
    return platform::RegistryKey::readFailure().isEmpty();
}
} // namespace

void StoreRunCounter(int tempRunCounter) {
    writeInteger("RunWFXfn", tempRunCounter);
}

void StoreCounter(int runCounter) {
    if (startValuesRead())
        writeInteger("Counter", runCounter);
}

// The counter is written even when the selection is not to be remembered.
void StoreSelectedNode(bool selectLast, int selectedNodeValue, int runCounter) {
    StoreCounter(runCounter);
    if (selectLast && startValuesRead())
        writeInteger("SelectedNodeIndex", selectedNodeValue);
}

} // namespace launcher
