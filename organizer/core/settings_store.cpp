/*
 * Keeps the program's settings in one registry key and moves them between that key and an
 * OrganizerSettings object. The object needs its defaults from SetOrganizerDefaults before
 * ReadOrganizerSettings runs, because a number or boolean missing from the key leaves its field as
 * it was. Reader raises a shared flag for values that need replacing, and a raised flag makes the
 * read end with a write-back. Writer stops at its first failure and records it, and
 * SettingsWriteErrorText turns that record into a message. Single-value helpers open the key
 * themselves, and settingsHooks holds optional callbacks.
 */
#include "organizer/core/settings_store.h"

#include "organizer/core/service_routines.h"
#include "organizer/core/text_coding.h"

#include "platform/codec.h"
#include "platform/exe_names.h"
#include "platform/folders.h"
#include "platform/process_starter.h"
#include "platform/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

#include <optional>

namespace organizer {

const QString OrganizerKeyPath = QStringLiteral("Software\\Wayfold");
const QByteArray DefaultDblClickAction = QByteArrayLiteral("open Configuration window");

// The object is built on the first call and every later call returns the same one, so a change
// made through the reference is seen by all callers.
OrganizerSettings& organizerSettings() {
    static OrganizerSettings settings;
    return settings;
}

// Shared like organizerSettings(). A hook may stay unset: the code here tests each one before
// calling it.
SettingsHooks& settingsHooks() {
    static SettingsHooks hooks;
    return hooks;
}

namespace {

// The whole trimmed text has to be a number: " 12 " gives 12, while "5x" and empty text give no
// value. This lets callers tell a stored 0 from unusable text.
std::optional<int> decimal(const QByteArray& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Looks for the program in both Program Files folders of the Wine drive first and beside this
// program last. The first candidate that is a regular file wins, and the result is empty when none
// is.
QByteArray firstExistingProgram(const QString& folder, const QString& exe) {
    const QString driveC = platform::winePrefix() + QStringLiteral("/drive_c");
    const QStringList candidates = {
        platform::findPathNoCase(driveC, {QStringLiteral("Program Files"), folder, exe}),
        platform::findPathNoCase(driveC, {QStringLiteral("Program Files (x86)"), folder, exe}),
        // Beside the program a native build has no ".exe".
        platform::findExecutable(platform::programFolder(), exe)};
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return platform::toCodePage(candidate);
    }
    return {};
}

// Packs the colour with red in the lowest byte, as a Windows COLORREF does. Red 255, green 128,
// blue 0 becomes 255 + 128 * 256 = 33023, or 0x0080FF. Alpha is dropped.
std::uint32_t windowsColour(const QColor& colour) {
    return std::uint32_t(colour.red()) | (std::uint32_t(colour.green()) << 8) |
           (std::uint32_t(colour.blue()) << 16);
}

// A hook, when set, replaces the query of the font database completely. Without it the family is
// compared regardless of case.
bool fontInstalled(const QString& family) {
    if (settingsHooks().fontInstalled)
        return settingsHooks().fontInstalled(family);
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// Reads values one at a time; every value that cannot be used as stored raises the
// write-back flag.
class Reader {
public:
    // Holds references, so the key and the flag must outlive the reader. The flag is raised here
    // but never lowered, which lets one flag collect the outcome of a whole pass.
    Reader(const platform::RegistryKey& key, bool& flag) : m_key(key), m_flag(flag) {}

    // Any non-zero number counts as true. When there is no usable integer the target keeps what
    // the caller put there, so it must hold a default beforehand.
    void boolean(const QString& name, bool& target) {
        const auto value = m_key.readInteger(name);
        if (value)
            target = *value != 0;
        else
            m_flag = true;
    }
    void integer(const QString& name, int& target) {
        const auto value = m_key.readInteger(name);
        if (value)
            target = *value;
        else
            m_flag = true;
    }
    // Takes the stored bits unchanged. writeValues casts the other way, so a colour with its top
    // bit set is stored as a negative number and still comes back the same.
    void colour(const QString& name, std::uint32_t& target) {
        const auto value = m_key.readInteger(name);
        if (value)
            target = std::uint32_t(*value);
        else
            m_flag = true;
    }
    // A missing string reads as empty text; a value of another type keeps the default.
    std::optional<QByteArray> text(const QString& name) {
        const auto value = m_key.readString(name);
        if (value)
            return *value;
        // An absent string is a normal case and does not raise the flag, unlike an absent number
        // or boolean.
        if (value.status == platform::ReadStatus::Missing)
            return QByteArray();
        m_flag = true;
        return std::nullopt;
    }
    // Since a missing string reads as empty, it clears the target instead of keeping the default.
    // Only a failed read leaves the target alone.
    void text(const QString& name, QByteArray& target) {
        if (const auto value = text(name))
            target = *value;
    }
    // For callers that read a value successfully but then reject its content, such as a port out
    // of range.
    void flag() { m_flag = true; }

private:
    const platform::RegistryKey& m_key;
    bool& m_flag;
};

// Accepts a stored path only if it names the expected program. Otherwise the target keeps its
// default, and a write-back is requested only when there is a default to store. With no default,
// the unusable text stays in the key.
void readProgramPath(Reader& reader, const QString& name, const char* exeName, QByteArray& target) {
    const auto value = reader.text(name);
    if (!value)
        return;
    if (IsValidProgramPath(*value, exeName))
        target = *value;
    else if (!target.isEmpty())
        reader.flag(); // the default replaces the unusable path in the key
}

void readToolbar(Reader& reader, const QString& visibleName, ToolbarPlace& place) {
    reader.boolean(visibleName, place.visible);
}

// Builds names such as "TBarFileDockRow" from the bar's prefix. Writer::toolbar joins them the
// same way, so a change to either must be made in both.
void readDockPlace(Reader& reader, const QString& bar, ToolbarPlace& place) {
    reader.integer(bar + QStringLiteral("DockRow"), place.dockRow);
    reader.integer(bar + QStringLiteral("DockPos"), place.dockPos);
}

// Expects s to hold defaults already and replaces them field by field. Some checks below correct a
// value and raise the flag, others correct it silently, and in the silent case the key keeps the
// old value until the next full write.
void readValues(const platform::RegistryKey& key, OrganizerSettings& s, bool& flag) {
    Reader r(key, flag);
    r.boolean(QStringLiteral("ShowSpecial"), s.ShowSpecial);
    r.boolean(QStringLiteral("WordWrap"), s.WordWrap);
    // A template that no longer exists leaves the default in place without asking for a
    // write-back.
    if (const auto tpl = r.text(QStringLiteral("TemplateFile")); tpl && IsExistingFile(*tpl))
        s.TemplateFile = *tpl;
    readProgramPath(r, QStringLiteral("Path2Zentyr"), "zyview.exe", s.Path2Zentyr);
    readProgramPath(r, QStringLiteral("Path2ZYSEditor"), "zysedit.exe", s.Path2ZYSEditor);
    r.boolean(QStringLiteral("SelectLast"), s.SelectLast);
    r.integer(QStringLiteral("SelectedNodeIndex"), s.SelectedNodeIndex);
    r.integer(QStringLiteral("TreeWidth"), s.TreeWidth);
    r.boolean(QStringLiteral("NoColors"), s.NoColors);
    r.text(QStringLiteral("VarName"), s.VarName);
    r.text(QStringLiteral("VarEmail"), s.VarEmail);
    r.text(QStringLiteral("VarPhone"), s.VarPhone);
    r.text(QStringLiteral("VarMobile"), s.VarMobile);
    r.text(QStringLiteral("VarPager"), s.VarPager);
    r.text(QStringLiteral("ProxyHostName"), s.ProxyHostName);
    r.integer(QStringLiteral("ProxyPort"), s.ProxyPort);
    // This test sees either the stored port or the earlier value of the field. A stored 0 or 70000
    // becomes 8080 and is written back.
    if (s.ProxyPort < 1 || s.ProxyPort > 65535) {
        s.ProxyPort = 8080;
        r.flag();
    }
    r.text(QStringLiteral("ProxyUserName"), s.ProxyUserName);
    r.text(QStringLiteral("ProxyPwd"), s.ProxyPwd);
    r.integer(QStringLiteral("ProxyType"), s.ProxyType);
    // Types outside 0..2 fall back to 0, and the flag makes the key follow.
    if (s.ProxyType < 0 || s.ProxyType > 2) {
        s.ProxyType = 0;
        r.flag();
    }
    // This interval is stored as text. A number is moved to the nearest end of 0..30, so "45"
    // gives 30 and "-3" gives 0, without a write-back. Missing or non-numeric text keeps the
    // default and raises the flag.
    if (const auto text = r.text(QStringLiteral("MultiStartInterval"))) {
        if (const auto number = decimal(*text))
            s.MultiStartInterval = qBound(0, *number, 30);
        else
            r.flag();
    }
    // Also stored as text, but a number outside 0..13 becomes 0 and not the nearest limit: "13"
    // stays 13, while "14" gives 0.
    if (const auto text = r.text(QStringLiteral("StartupDelay"))) {
        if (const auto number = decimal(*text))
            s.StartupDelay = (*number < 0 || *number > 13) ? 0 : *number;
        else
            r.flag();
    }
    // The settings window offers widths 2..32.
    r.integer(QStringLiteral("SpacePerTAB"), s.SpacePerTAB);
    // Clamped without raising the flag: 0 becomes 2 and 40 becomes 32.
    s.SpacePerTAB = qBound(2, s.SpacePerTAB, 32);
    r.integer(QStringLiteral("PrintPreviewScale"), s.PrintPreviewScale);
    r.text(QStringLiteral("LastWFXFile"), s.LastWFXFile);
    // Runs after the read and clears a remembered file that is gone, so later code does not get a
    // name that cannot be opened.
    if (!IsExistingFile(s.LastWFXFile))
        s.LastWFXFile.clear();
    r.boolean(QStringLiteral("UseColorsInEditor"), s.UseColorsInEditor);
    r.boolean(QStringLiteral("Kill2ndInstance"), s.Kill2ndInstance);
    r.boolean(QStringLiteral("UseSameBackground"), s.UseSameBackGround);
    r.boolean(QStringLiteral("AutoSave"), s.AutoSave);
    r.boolean(QStringLiteral("NoPopups"), s.NoPopups);
    r.integer(QStringLiteral("HotKeyValue"), s.HotKeyValue);
    r.boolean(QStringLiteral("ShowNICs"), s.ShowNICs);
    r.boolean(QStringLiteral("HideIcons"), s.HideIcons);
    r.boolean(QStringLiteral("EditorOnNodeChange"), s.EditorOnNodeChange);
    r.boolean(QStringLiteral("ZYSEditNotInstalled"), s.ZYSEditNotInstalled);
    r.boolean(QStringLiteral("PrintBranch"), s.PrintBranch);
    r.boolean(QStringLiteral("ShowLineNumbers"), s.ShowLineNumbers);
    r.boolean(QStringLiteral("DoNotTile"), s.DoNotTile);
    // DoNotTile wins over SmartTile. When it is set, SmartTile is not read at all, so its absence
    // from the key raises no flag.
    if (s.DoNotTile)
        s.SmartTile = false;
    else
        r.boolean(QStringLiteral("SmartTile"), s.SmartTile);
    r.boolean(QStringLiteral("DoNotPrompt"), s.DoNotPrompt);
    r.text(QStringLiteral("DblClickActionStr"), s.DblClickActionStr);
    r.boolean(QStringLiteral("AllowTAB"), s.AllowTAB);
    r.boolean(QStringLiteral("TAB2Space"), s.TAB2Space);
    r.boolean(QStringLiteral("SmartTabs"), s.SmartTabs);
    r.boolean(QStringLiteral("UseAsZYFont"), s.UseAsZYFont);
    r.boolean(QStringLiteral("FullPathMRU"), s.FullPathMRU);
    r.text(QStringLiteral("Font1Name"), s.Font1Name);
    r.integer(QStringLiteral("Font1CharSet"), s.Font1CharSet);
    r.integer(QStringLiteral("Font1Size"), s.Font1Size);
    r.colour(QStringLiteral("EditorBgColor"), s.EditorBgColor);
    r.colour(QStringLiteral("EditorActLineColor"), s.EditorActLineColor);
    r.colour(QStringLiteral("EditorSelectionForeground"), s.EditorSelectionForeground);
    r.colour(QStringLiteral("EditorSelectionBackground"), s.EditorSelectionBackground);
    // The menu font changes only to a family that is installed. An empty or unknown name keeps the
    // font chosen by the defaults.
    if (const auto name = r.text(QStringLiteral("Font2Name"))) {
        const QString family = nativePath(*name);
        if (!family.isEmpty() && fontInstalled(family))
            s.menuFont.name = family;
    }
    // The stored percentage is turned into a position on the size scale and back, so the field
    // ends up with a percentage that MenuFontPercentAt can return, whatever number was in the key.
    int percent = s.menuFont.sizePercent;
    r.integer(QStringLiteral("Font2Size100"), percent);
    s.menuFont.sizePercent = MenuFontPercentAt(MenuFontSizePosition(percent));
    // Both start as false and are then combined with the defaults by "or". A stored 1 can switch a
    // style on, but a stored 0 does not switch off one that the system font brought in.
    bool bold = false;
    bool italic = false;
    r.boolean(QStringLiteral("Font2Bold"), bold);
    r.boolean(QStringLiteral("Font2Italic"), italic);
    s.menuFont.bold = s.menuFont.bold || bold;
    s.menuFont.italic = s.menuFont.italic || italic;
    r.boolean(QStringLiteral("CheckUpdates"), s.CheckUpdates);
    r.integer(QStringLiteral("SCPWidth"), s.SCPWidth);
    r.text(QStringLiteral("MRU"), s.MRU);
    r.integer(QStringLiteral("MainMenuDockRow"), s.MainMenuDockRow);
    r.integer(QStringLiteral("MainMenuDockPos"), s.MainMenuDockPos);
    readToolbar(r, QStringLiteral("TBFileVisible"), s.TBarFile);
    readToolbar(r, QStringLiteral("TBTreeVisible"), s.TBarTree);
    readToolbar(r, QStringLiteral("TBEditVisible"), s.TBarEdit);
    readToolbar(r, QStringLiteral("TBActionVisible"), s.TBarAction);
    readDockPlace(r, QStringLiteral("TBarFile"), s.TBarFile);
    readDockPlace(r, QStringLiteral("TBarTree"), s.TBarTree);
    readDockPlace(r, QStringLiteral("TBarEdit"), s.TBarEdit);
    readDockPlace(r, QStringLiteral("TBarAction"), s.TBarAction);
}

// Writes values in order until the first failure, which it records.
class Writer {
public:
    // The result must come in with ok set, because text() and integer() write nothing once it is
    // false. Both references have to outlive the writer.
    Writer(platform::RegistryKey& key, SettingsWriteResult& result)
        : m_key(key), m_result(result) {}

    void text(const QString& name, const QByteArray& value) {
        if (m_result.ok)
            check(name, m_key.writeString(name, value));
    }
    void integer(const QString& name, std::int32_t value) {
        if (m_result.ok)
            check(name, m_key.writeInteger(name, value));
    }
    // Goes through integer(), so it also stops after an earlier failure, and Reader::boolean can
    // read the 0 or 1 back.
    void boolean(const QString& name, bool value) { integer(name, value ? 1 : 0); }
    // Stores under the names that readToolbar and readDockPlace look up.
    void toolbar(const QString& bar, const QString& visibleName, const ToolbarPlace& place) {
        boolean(visibleName, place.visible);
        integer(bar + QStringLiteral("DockRow"), place.dockRow);
        integer(bar + QStringLiteral("DockPos"), place.dockPos);
    }

private:
    // Picks up the key's error text right after the failing write, before another registry call
    // could replace it. Since later writes are skipped, the recorded name is that of the first
    // failure.
    void check(const QString& name, bool written) {
        if (written)
            return;
        m_result.ok = false;
        m_result.failedValue = name;
        m_result.error = m_key.lastError();
    }

    platform::RegistryKey& m_key;
    SettingsWriteResult& m_result;
};

// Writes one value after another with no rollback: after a failure the earlier values are new and
// the later ones are still the old ones. ShowSpecial and WordWrap are not part of this list;
// StoreShowSpecial and StoreWordWrap save them.
void writeValues(platform::RegistryKey& key, const OrganizerSettings& s,
                 SettingsWriteResult& result) {
    Writer w(key, result);
    w.text(QStringLiteral("VarName"), s.VarName);
    w.text(QStringLiteral("VarEmail"), s.VarEmail);
    w.text(QStringLiteral("VarPhone"), s.VarPhone);
    w.text(QStringLiteral("VarMobile"), s.VarMobile);
    w.text(QStringLiteral("VarPager"), s.VarPager);
    w.text(QStringLiteral("TemplateFile"), TrimText(s.TemplateFile));
    w.text(QStringLiteral("Path2Zentyr"), TrimText(s.Path2Zentyr));
    w.text(QStringLiteral("Path2ZYSEditor"), TrimText(s.Path2ZYSEditor));
    // Must stay text, as must StartupDelay: readValues fetches both as strings, and an integer in
    // the key would be rejected there as the wrong type.
    w.text(QStringLiteral("MultiStartInterval"), QByteArray::number(s.MultiStartInterval));
    w.text(QStringLiteral("StartupDelay"), QByteArray::number(s.StartupDelay));
    w.text(QStringLiteral("ProxyHostName"), s.ProxyHostName);
    w.integer(QStringLiteral("ProxyPort"), s.ProxyPort);
    w.text(QStringLiteral("ProxyUserName"), s.ProxyUserName);
    w.text(QStringLiteral("ProxyPwd"), s.ProxyPwd);
    w.integer(QStringLiteral("ProxyType"), s.ProxyType);
    w.integer(QStringLiteral("PrintPreviewScale"), s.PrintPreviewScale);
    w.integer(QStringLiteral("SelectedNodeIndex"), s.SelectedNodeIndex);
    w.boolean(QStringLiteral("SelectLast"), s.SelectLast);
    w.boolean(QStringLiteral("UseColorsInEditor"), s.UseColorsInEditor);
    w.boolean(QStringLiteral("UseSameBackGround"), s.UseSameBackGround);
    w.boolean(QStringLiteral("AutoSave"), s.AutoSave);
    w.boolean(QStringLiteral("NoPopups"), s.NoPopups);
    w.integer(QStringLiteral("HotKeyValue"), s.HotKeyValue);
    w.boolean(QStringLiteral("ShowNICs"), s.ShowNICs);
    w.boolean(QStringLiteral("HideIcons"), s.HideIcons);
    w.boolean(QStringLiteral("EditorOnNodeChange"), s.EditorOnNodeChange);
    w.boolean(QStringLiteral("ZYSEditNotInstalled"), s.ZYSEditNotInstalled);
    w.boolean(QStringLiteral("PrintBranch"), s.PrintBranch);
    w.text(QStringLiteral("LastWFXFile"), s.LastWFXFile);
    w.integer(QStringLiteral("TreeWidth"), s.TreeWidth);
    w.text(QStringLiteral("MRU"), s.MRU);
    w.boolean(QStringLiteral("DoNotTile"), s.DoNotTile);
    w.boolean(QStringLiteral("SmartTile"), s.SmartTile);
    w.boolean(QStringLiteral("DoNotPrompt"), s.DoNotPrompt);
    w.boolean(QStringLiteral("NoColors"), s.NoColors);
    w.boolean(QStringLiteral("Kill2ndInstance"), s.Kill2ndInstance);
    w.integer(QStringLiteral("SCPWidth"), s.SCPWidth);
    w.text(QStringLiteral("DblClickActionStr"), s.DblClickActionStr);
    w.boolean(QStringLiteral("AllowTAB"), s.AllowTAB);
    w.boolean(QStringLiteral("TAB2Space"), s.TAB2Space);
    w.boolean(QStringLiteral("SmartTabs"), s.SmartTabs);
    w.boolean(QStringLiteral("UseAsZYFont"), s.UseAsZYFont);
    w.boolean(QStringLiteral("FullPathMRU"), s.FullPathMRU);
    w.boolean(QStringLiteral("ShowLineNumbers"), s.ShowLineNumbers);
    w.integer(QStringLiteral("SpacePerTAB"), s.SpacePerTAB);
    w.text(QStringLiteral("Font1Name"), s.Font1Name);
    // Limits the stored character set to one byte, so 300 is saved as 255. The field in s is const
    // here and keeps its own value.
    w.integer(QStringLiteral("Font1CharSet"), qBound(0, s.Font1CharSet, 255));
    w.integer(QStringLiteral("Font1Size"), s.Font1Size);
    w.text(QStringLiteral("Font2Name"), platform::toCodePage(s.menuFont.name));
    w.integer(QStringLiteral("Font2Size100"), s.menuFont.sizePercent);
    w.boolean(QStringLiteral("Font2Bold"), s.menuFont.bold);
    w.boolean(QStringLiteral("Font2Italic"), s.menuFont.italic);
    w.boolean(QStringLiteral("CheckUpdates"), s.CheckUpdates);
    // The registry call takes a signed number. The cast keeps all 32 bits, and Reader::colour
    // turns them back.
    w.integer(QStringLiteral("EditorBgColor"), std::int32_t(s.EditorBgColor));
    w.integer(QStringLiteral("EditorActLineColor"), std::int32_t(s.EditorActLineColor));
    w.integer(QStringLiteral("EditorSelectionForeground"),
              std::int32_t(s.EditorSelectionForeground));
    w.integer(QStringLiteral("EditorSelectionBackground"),
              std::int32_t(s.EditorSelectionBackground));
    w.toolbar(QStringLiteral("TBarFile"), QStringLiteral("TBFileVisible"), s.TBarFile);
    w.toolbar(QStringLiteral("TBarTree"), QStringLiteral("TBTreeVisible"), s.TBarTree);
    w.toolbar(QStringLiteral("TBarEdit"), QStringLiteral("TBEditVisible"), s.TBarEdit);
    w.toolbar(QStringLiteral("TBarAction"), QStringLiteral("TBActionVisible"), s.TBarAction);
    w.integer(QStringLiteral("MainMenuDockRow"), s.MainMenuDockRow);
    w.integer(QStringLiteral("MainMenuDockPos"), s.MainMenuDockPos);
}

// Opens the key for writing and stores 0 or 1. If the open fails, the write is not tried and the
// result is false.
bool writeOneBoolean(const QString& name, bool value) {
    platform::RegistryKey key;
    return key.open(OrganizerKeyPath, true) && key.writeInteger(name, value ? 1 : 0);
}

} // namespace

// Empty when the program is found in none of the searched places; readProgramPath relies on this
// to know that there is no default.
QByteArray DefaultEmulatorPath() {
    return firstExistingProgram(QStringLiteral("Zentyr"), QStringLiteral("zyview.exe"));
}

QByteArray DefaultEditorPath() {
    return firstExistingProgram(QStringLiteral("ZYSEditor"), QStringLiteral("zysedit.exe"));
}

// Accepts two forms of an existing file: a path that ends in exeName in any letter case, or a
// native program with the same name and no extension.
bool IsValidProgramPath(const QByteArray& path, const QByteArray& exeName) {
    if (!IsExistingFile(path))
        return false;
    // Finds the first occurrence and requires it to reach the end of the path. For "zyview.exe",
    // which has 10 characters, a 30-character path must have it at index 20.
    const qsizetype at = path.toLower().indexOf(exeName.toLower());
    if (at >= 0 && at + exeName.size() == path.size())
        return true;
    // A native build of the suite's own program ("ZYSEdit" for "zysedit.exe").
    const QString name = QFileInfo(nativePath(path)).fileName();
    // The name must have no dot at all, so "zysedit.bak" is turned down before the names are
    // compared.
    return !name.contains(QLatin1Char('.')) &&
           platform::sameExecutableName(name, QString::fromLatin1(exeName));
}

// Resets the whole object and then fills in what depends on this machine: template, program paths,
// user name, menu font and colours. Everything the caller had in it is lost, so call it before
// reading the key, not after.
void SetOrganizerDefaults(OrganizerSettings& settings) {
    settings = OrganizerSettings{};
    const QString tpl =
        platform::findFileNoCase(platform::programFolder(), QStringLiteral("zymacro.tpl"));
    // The template path stays at its initial value when no such file lies in the program folder.
    if (QFileInfo(tpl).isFile())
        settings.TemplateFile = platform::toCodePage(tpl);
    settings.Path2Zentyr = DefaultEmulatorPath();
    settings.Path2ZYSEditor = DefaultEditorPath();
    settings.ProxyUserName = platform::toCodePage(platform::userName());

    // The system's general font stands in for the icon-title font.
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    settings.menuFont = MenuFontSettings{};
    settings.menuFont.name = system.family();
    settings.menuFont.bold = system.bold();
    settings.menuFont.italic = system.italic();

    // The palette belongs to a GUI application. Without one, as in a console run, the colours keep
    // the values of the structure itself.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QPalette palette = QGuiApplication::palette();
        settings.EditorBgColor = windowsColour(palette.color(QPalette::Base));
        settings.EditorSelectionForeground =
            windowsColour(palette.color(QPalette::HighlightedText));
        settings.EditorSelectionBackground = windowsColour(palette.color(QPalette::Highlight));
    }
}

// Loads the key over the values already in settings, and stores the set back if anything had to be
// replaced or the key could not be opened. The result tells the caller whether that write took
// place and how it went.
SettingsReadResult ReadOrganizerSettings(OrganizerSettings& settings) {
    SettingsReadResult result;
    // These three are reset on each read, so an earlier load cannot leave its selected node, file
    // or preview scale behind when the key lacks them.
    settings.SelectedNodeIndex = 0;
    settings.LastWFXFile.clear();
    settings.PrintPreviewScale = 4;

    bool flag = false;
    platform::RegistryKey key;
    if (key.open(OrganizerKeyPath, false)) {
        readValues(key, settings, flag);
        // Closed before the write-back below, which opens the same key again for writing.
        key.close();
    } else {
        // Any failure to open the key counts as missing, and the current settings are then used to
        // create its content.
        result.keyMissing = true;
        flag = true;
    }
    if (flag) {
        result.writtenBack = true;
        result.write = WriteOrganizerSettings(settings);
        // Both calls finish before their results are combined, so WordWrap is still stored when
        // ShowSpecial fails.
        const bool special = StoreShowSpecial(settings.ShowSpecial);
        const bool wrap = StoreWordWrap(settings.WordWrap);
        // An earlier failure from the main write is kept and not overwritten. If both single
        // writes fail, ShowSpecial is the one reported.
        if (result.write.ok && !(special && wrap)) {
            result.write.ok = false;
            result.write.failedValue =
                special ? QStringLiteral("WordWrap") : QStringLiteral("ShowSpecial");
        }
    }
    return result;
}

// Stores the full list of values and reports the first failure. If the key cannot be opened,
// failedValue is not set here, which tells SettingsWriteErrorText to name no value.
SettingsWriteResult WriteOrganizerSettings(const OrganizerSettings& settings) {
    SettingsWriteResult result;
    platform::RegistryKey key;
    if (key.open(OrganizerKeyPath, true)) {
        writeValues(key, settings, result);
    } else {
        result.ok = false;
        result.error = key.lastError();
    }
    // The highlighter is saved even when the registry write failed; its outcome does not enter the
    // result.
    if (settingsHooks().saveHighlighter)
        settingsHooks().saveHighlighter();
    return result;
}

// Use this instead of WriteOrganizerSettings when other listeners have to pick up the change.
SettingsWriteResult SaveSettingsAndNotify(const OrganizerSettings& settings) {
    SettingsWriteResult result = WriteOrganizerSettings(settings);
    // Announce a re-read only of settings that are in the key.
    if (result.ok && settingsHooks().broadcastReread)
        settingsHooks().broadcastReread();
    return result;
}

// Empty text means success, so callers can test it directly. A failed write of ProxyPort gives:
// The settings could not be saved (the write of "ProxyPort" failed). The system's error follows
// after a blank line if there is one.
QString SettingsWriteErrorText(const SettingsWriteResult& result) {
    if (result.ok)
        return {};
    QString text = QStringLiteral("The settings could not be saved");
    if (!result.failedValue.isEmpty())
        text += QStringLiteral(" (the write of \"%1\" failed)").arg(result.failedValue);
    text += QStringLiteral(".");
    if (!result.error.isEmpty())
        text += QStringLiteral("\n\n") + result.error;
    return text;
}

// Saves this one option at once, without writing the other settings.
bool StoreShowSpecial(bool checked) {
    return writeOneBoolean(QStringLiteral("ShowSpecial"), checked);
}

bool StoreWordWrap(bool checked) {
    return writeOneBoolean(QStringLiteral("WordWrap"), checked);
}

// Returns false both when the key cannot be opened and when the write fails.
bool WriteSettingString(const QString& name, const QByteArray& text) {
    platform::RegistryKey key;
    return key.open(OrganizerKeyPath, true) && key.writeString(name, text);
}

// A missing key, a missing value and a stored empty string all come back as empty text, so the
// caller cannot tell them apart.
QByteArray ReadSettingString(const QString& name) {
    platform::RegistryKey key;
    if (!key.open(OrganizerKeyPath, false))
        return {};
    return key.readString(name).valueOr({});
}

// Opens the key for writing because the answer may have to be stored. A stored 0 gives false;
// every other path, including a key that will not open, gives true.
bool IsNTPlatform() {
    platform::RegistryKey key;
    if (!key.open(OrganizerKeyPath, true))
        return true;
    if (const auto stored = key.readInteger(QStringLiteral("NT")))
        return *stored != 0;
    // This system belongs with the NT family; remember it, ignoring a failing write.
    key.writeInteger(QStringLiteral("NT"), 1);
    return true;
}

} // namespace organizer
