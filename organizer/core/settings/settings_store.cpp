#include "organizer/core/settings/settings_store.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/tree/text_coding.h"

#include "platform/codec.h"
#include "platform/data_files.h"
#include "platform/exe_names.h"
#include "platform/folders.h"
#include "platform/process_starter.h"
#include "platform/registry.h"
#include "platform/system_colors.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <memory>
#include <optional>
#include <variant>

namespace organizer {

const QString kOrganizerKeyPath = QStringLiteral("Software\\Wayfold");
const QByteArray kDefaultDblClickAction = QByteArrayLiteral("open Configuration window");

OrganizerSettings& organizerSettings() {
    static OrganizerSettings settings;
    return settings;
}

SettingsHooks& settingsHooks() {
    static SettingsHooks hooks;
    return hooks;
}

namespace {

std::optional<int> decimal(const QByteArray& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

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

bool fontInstalled(const QString& family) {
    if (settingsHooks().fontInstalled)
        return settingsHooks().fontInstalled(family);
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// The settings table: one row per stored value, in the order the full write stores them.
// The defaults are those of OrganizerSettings' members; a row names how the value is
// stored and what a read does with a value it cannot use as stored.

using Settings = OrganizerSettings;
template <class T> using Field = T& (*)(Settings&);

template <auto Member> auto& field(Settings& s) {
    return s.*Member;
}
template <auto Outer, auto Inner> auto& nested(Settings& s) {
    return (s.*Outer).*Inner;
}

enum class ReadRule {
    Plain,
    // Taken only when it names an existing file; the default stays otherwise.
    ExistingFile,
    // Cleared when it does not name an existing file.
    ClearUnlessFile,
    // Taken when it names the program `exeName`; an unusable path is replaced by a
    // non-empty default in the key.
    ProgramPath,
    // Decimal text, clamped to [low, high].
    ClampedDecimalText,
    // Decimal text; outside [low, high] it reads as the default.
    BoundedDecimalText,
    // Clamped to [low, high], missing or not.
    Clamp,
    // Outside [low, high] the default replaces it in the key too.
    ResetOutside,
    // A font family, taken when installed.
    InstalledFont,
    // Snapped to the nearest size the menu font offers.
    MenuFontSize,
    // Stored true or the default's true.
    OrDefault,
    // Read only when DoNotTile is off; false when it is on.
    UnlessDoNotTile,
};

enum class WriteRule {
    Plain,
    Trimmed,       // leading and trailing blanks dropped
    ClampCharSet,  // 0..255
    SeparateValue, // stored on its own (StoreShowSpecial, StoreWordWrap), not by the full write
};

struct Setting {
    const char* name;
    std::variant<Field<QByteArray>, Field<QString>, Field<int>, Field<bool>, Field<std::uint32_t>>
        value;
    ReadRule read = ReadRule::Plain;
    WriteRule write = WriteRule::Plain;
    int low = 0;
    int high = 0;
    const char* exeName = nullptr;
};

// The menu font's family is a QString of the font database; the other texts are bytes.
// Numbers stored as decimal text are marked by their read rule.
bool storedAsText(const Setting& row) {
    return std::holds_alternative<Field<QByteArray>>(row.value) ||
           std::holds_alternative<Field<QString>>(row.value) ||
           row.read == ReadRule::ClampedDecimalText || row.read == ReadRule::BoundedDecimalText;
}

// clang-format off
const Setting kSettings[] = {
    {"VarName", &field<&Settings::VarName>},
    {"VarEmail", &field<&Settings::VarEmail>},
    {"VarPhone", &field<&Settings::VarPhone>},
    {"VarMobile", &field<&Settings::VarMobile>},
    {"VarPager", &field<&Settings::VarPager>},
    {"TemplateFile", &field<&Settings::TemplateFile>, ReadRule::ExistingFile, WriteRule::Trimmed},
    {"Path2Zentyr", &field<&Settings::Path2Zentyr>, ReadRule::ProgramPath, WriteRule::Trimmed, 0, 0, "zyview.exe"},
    {"Path2ZYSEditor", &field<&Settings::Path2ZYSEditor>, ReadRule::ProgramPath, WriteRule::Trimmed, 0, 0, "zysedit.exe"},
    {"MultiStartInterval", &field<&Settings::MultiStartInterval>, ReadRule::ClampedDecimalText, WriteRule::Plain, 0, 30},
    {"StartupDelay", &field<&Settings::StartupDelay>, ReadRule::BoundedDecimalText, WriteRule::Plain, 0, 13},
    {"ProxyHostName", &field<&Settings::ProxyHostName>},
    {"ProxyPort", &field<&Settings::ProxyPort>, ReadRule::ResetOutside, WriteRule::Plain, 1, 65535},
    {"ProxyUserName", &field<&Settings::ProxyUserName>},
    {"ProxyPwd", &field<&Settings::ProxyPwd>},
    {"ProxyType", &field<&Settings::ProxyType>, ReadRule::ResetOutside, WriteRule::Plain, 0, 2},
    {"PrintPreviewScale", &field<&Settings::PrintPreviewScale>},
    {"SelectedNodeIndex", &field<&Settings::SelectedNodeIndex>},
    {"SelectLast", &field<&Settings::SelectLast>},
    {"UseColorsInEditor", &field<&Settings::UseColorsInEditor>},
    {"UseSameBackGround", &field<&Settings::UseSameBackGround>},
    {"AutoSave", &field<&Settings::AutoSave>},
    {"NoPopups", &field<&Settings::NoPopups>},
    {"HotKeyValue", &field<&Settings::HotKeyValue>},
    {"ShowNICs", &field<&Settings::ShowNICs>},
    {"HideIcons", &field<&Settings::HideIcons>},
    {"EditorOnNodeChange", &field<&Settings::EditorOnNodeChange>},
    {"ZYSEditNotInstalled", &field<&Settings::ZYSEditNotInstalled>},
    {"PrintBranch", &field<&Settings::PrintBranch>},
    {"LastWFXFile", &field<&Settings::LastWFXFile>, ReadRule::ClearUnlessFile},
    {"TreeWidth", &field<&Settings::TreeWidth>},
    {"MRU", &field<&Settings::MRU>},
    {"DoNotTile", &field<&Settings::DoNotTile>},
    {"SmartTile", &field<&Settings::SmartTile>, ReadRule::UnlessDoNotTile},
    {"DoNotPrompt", &field<&Settings::DoNotPrompt>},
    {"NoColors", &field<&Settings::NoColors>},
    {"Kill2ndInstance", &field<&Settings::Kill2ndInstance>},
    {"SCPWidth", &field<&Settings::SCPWidth>},
    {"DblClickActionStr", &field<&Settings::DblClickActionStr>},
    {"AllowTAB", &field<&Settings::AllowTAB>},
    {"TAB2Space", &field<&Settings::TAB2Space>},
    {"SmartTabs", &field<&Settings::SmartTabs>},
    {"UseAsZYFont", &field<&Settings::UseAsZYFont>},
    {"FullPathMRU", &field<&Settings::FullPathMRU>},
    {"ShowLineNumbers", &field<&Settings::ShowLineNumbers>},
    // The settings window offers widths 2..32.
    {"SpacePerTAB", &field<&Settings::SpacePerTAB>, ReadRule::Clamp, WriteRule::Plain, 2, 32},
    {"Font1Name", &field<&Settings::Font1Name>},
    {"Font1CharSet", &field<&Settings::Font1CharSet>, ReadRule::Plain, WriteRule::ClampCharSet},
    {"Font1Size", &field<&Settings::Font1Size>},
    {"Font2Name", &nested<&Settings::menuFont, &MenuFontSettings::name>, ReadRule::InstalledFont},
    {"Font2Size100", &nested<&Settings::menuFont, &MenuFontSettings::sizePercent>, ReadRule::MenuFontSize},
    {"Font2Bold", &nested<&Settings::menuFont, &MenuFontSettings::bold>, ReadRule::OrDefault},
    {"Font2Italic", &nested<&Settings::menuFont, &MenuFontSettings::italic>, ReadRule::OrDefault},
    {"CheckUpdates", &field<&Settings::CheckUpdates>},
    {"EditorBgColor", &field<&Settings::EditorBgColor>},
    {"EditorActLineColor", &field<&Settings::EditorActLineColor>},
    {"EditorSelectionForeground", &field<&Settings::EditorSelectionForeground>},
    {"EditorSelectionBackground", &field<&Settings::EditorSelectionBackground>},
    {"TBFileVisible", &nested<&Settings::TBarFile, &ToolbarPlace::visible>},
    {"TBarFileDockRow", &nested<&Settings::TBarFile, &ToolbarPlace::dockRow>},
    {"TBarFileDockPos", &nested<&Settings::TBarFile, &ToolbarPlace::dockPos>},
    {"TBTreeVisible", &nested<&Settings::TBarTree, &ToolbarPlace::visible>},
    {"TBarTreeDockRow", &nested<&Settings::TBarTree, &ToolbarPlace::dockRow>},
    {"TBarTreeDockPos", &nested<&Settings::TBarTree, &ToolbarPlace::dockPos>},
    {"TBEditVisible", &nested<&Settings::TBarEdit, &ToolbarPlace::visible>},
    {"TBarEditDockRow", &nested<&Settings::TBarEdit, &ToolbarPlace::dockRow>},
    {"TBarEditDockPos", &nested<&Settings::TBarEdit, &ToolbarPlace::dockPos>},
    {"TBActionVisible", &nested<&Settings::TBarAction, &ToolbarPlace::visible>},
    {"TBarActionDockRow", &nested<&Settings::TBarAction, &ToolbarPlace::dockRow>},
    {"TBarActionDockPos", &nested<&Settings::TBarAction, &ToolbarPlace::dockPos>},
    {"MainMenuDockRow", &field<&Settings::MainMenuDockRow>},
    {"MainMenuDockPos", &field<&Settings::MainMenuDockPos>},
    {"ShowSpecial", &field<&Settings::ShowSpecial>, ReadRule::Plain, WriteRule::SeparateValue},
    {"WordWrap", &field<&Settings::WordWrap>, ReadRule::Plain, WriteRule::SeparateValue},
};
// clang-format on

int defaultValue(const Setting& row) {
    static const Settings defaults;
    return std::get<Field<int>>(row.value)(const_cast<Settings&>(defaults));
}

// Reads one row into `s`; a value that cannot be used as stored raises `writeBack`.
class RowReader {
public:
    RowReader(const platform::RegistryKey& key, Settings& s, bool& writeBack)
        : m_key(key), m_settings(s), m_writeBack(writeBack) {}

    void read(const Setting& row) {
        m_row = &row;
        std::visit([this](auto get) { take(get(m_settings)); }, row.value);
    }

private:
    QString name() const { return QString::fromLatin1(m_row->name); }

    // A missing string reads as empty text; a value of another type keeps the default.
    std::optional<QByteArray> text() {
        const auto value = m_key.readString(name());
        if (value)
            return *value;
        if (value.status == platform::ReadStatus::Missing)
            return QByteArray();
        m_writeBack = true;
        return std::nullopt;
    }
    std::optional<std::int32_t> number() {
        const auto value = m_key.readInteger(name());
        if (value)
            return *value;
        m_writeBack = true;
        return std::nullopt;
    }

    void take(QByteArray& target) {
        const auto value = text();
        switch (m_row->read) {
        case ReadRule::ExistingFile:
            if (value && isExistingFile(*value))
                target = *value;
            break;
        case ReadRule::ProgramPath:
            if (!value)
                break;
            if (isValidProgramPath(*value, m_row->exeName))
                target = *value;
            else if (!target.isEmpty())
                m_writeBack = true;
            break;
        case ReadRule::ClearUnlessFile:
            if (value)
                target = *value;
            if (!isExistingFile(target))
                target.clear();
            break;
        default:
            if (value)
                target = *value;
        }
    }

    void take(QString& family) {
        if (const auto value = text()) {
            const QString name = nativePath(*value);
            if (!name.isEmpty() && fontInstalled(name))
                family = name;
        }
    }

    void take(int& target) {
        const Setting& row = *m_row;
        if (storedAsText(row)) {
            const auto stored = text();
            if (!stored)
                return;
            const auto value = decimal(*stored);
            if (!value)
                m_writeBack = true;
            else if (row.read == ReadRule::ClampedDecimalText)
                target = qBound(row.low, *value, row.high);
            else
                target = (*value < row.low || *value > row.high) ? defaultValue(row) : *value;
            return;
        }
        if (const auto value = number())
            target = *value;
        switch (row.read) {
        case ReadRule::Clamp:
            target = qBound(row.low, target, row.high);
            break;
        case ReadRule::ResetOutside:
            if (target < row.low || target > row.high) {
                target = defaultValue(row);
                m_writeBack = true;
            }
            break;
        case ReadRule::MenuFontSize:
            target = menuFontPercentAt(MenuFontSizePosition(target));
            break;
        default:
            break;
        }
    }

    void take(bool& target) {
        if (m_row->read == ReadRule::UnlessDoNotTile && m_settings.DoNotTile) {
            target = false;
            return;
        }
        const auto value = number();
        if (m_row->read == ReadRule::OrDefault)
            target = target || (value && *value != 0);
        else if (value)
            target = *value != 0;
    }

    void take(std::uint32_t& target) {
        if (const auto value = number())
            target = std::uint32_t(*value);
    }

    const platform::RegistryKey& m_key;
    Settings& m_settings;
    bool& m_writeBack;
    const Setting* m_row = nullptr;
};

void readValues(const platform::RegistryKey& key, Settings& settings, bool& writeBack) {
    RowReader reader(key, settings, writeBack);
    for (const Setting& row : kSettings)
        reader.read(row);
}

// Writes the rows in order until the first failure, which it records.
class RowWriter {
public:
    RowWriter(platform::RegistryKey& key, SettingsWriteResult& result)
        : m_key(key), m_result(result) {}

    void write(const Setting& row, Settings& settings) {
        if (!m_result.ok() || row.write == WriteRule::SeparateValue)
            return;
        m_row = &row;
        std::visit([&](auto get) { store(get(settings)); }, row.value);
    }

private:
    QString name() const { return QString::fromLatin1(m_row->name); }

    void store(const QByteArray& value) {
        check(m_key.writeString(name(),
                                m_row->write == WriteRule::Trimmed ? trimText(value) : value));
    }
    void store(const QString& family) {
        check(m_key.writeString(name(), platform::toCodePage(family)));
    }
    void store(int value) {
        if (storedAsText(*m_row))
            check(m_key.writeString(name(), QByteArray::number(value)));
        else
            check(m_key.writeInteger(
                name(), m_row->write == WriteRule::ClampCharSet ? qBound(0, value, 255) : value));
    }
    void store(bool value) { check(m_key.writeInteger(name(), value ? 1 : 0)); }
    void store(std::uint32_t value) { check(m_key.writeInteger(name(), std::int32_t(value))); }

    void check(const platform::Outcome<>& written) {
        if (written)
            return;
        m_result = platform::fail(written.error(), name());
    }

    platform::RegistryKey& m_key;
    SettingsWriteResult& m_result;
    const Setting* m_row = nullptr;
};

void writeValues(platform::RegistryKey& key, const Settings& settings,
                 SettingsWriteResult& result) {
    // The rows reach a value through a mutable reference; the writer only reads it.
    Settings values = settings;
    RowWriter writer(key, result);
    for (const Setting& row : kSettings)
        writer.write(row, values);
}
SettingsWriteResult writeOneBoolean(const QString& name, bool value) {
    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, true))
        return platform::fail(key.lastError(), name);
    if (const platform::Outcome<> written = key.writeInteger(name, value ? 1 : 0); !written)
        return platform::fail(written.error(), name);
    return {};
}

// The settings as they were when the key could not be read at the start (the defaults);
// null when it was read. While it is set, a write of the whole set writes only what
// differs from it.
std::unique_ptr<platform::RegistrySnapshot>& unreadStart() {
    static std::unique_ptr<platform::RegistrySnapshot> start;
    return start;
}

SettingsWriteResult writeWholeSet(const OrganizerSettings& settings) {
    SettingsWriteResult result;
    // Every value of the set, and the highlighter's, in one commit.
    platform::RegistryBatch batch;
    platform::RegistryKey key;
    if (key.open(kOrganizerKeyPath, true)) {
        writeValues(key, settings, result);
    } else {
        result = platform::fail(key.lastError());
    }
    if (settingsHooks().saveHighlighter) {
        if (platform::Outcome<> saved = settingsHooks().saveHighlighter(); !saved && result.ok())
            result = std::move(saved);
    }
    if (platform::Outcome<> committed = batch.commit(); !committed && result.ok())
        result = std::move(committed);
    return result;
}

} // namespace

QByteArray defaultEmulatorPath() {
    return firstExistingProgram(QStringLiteral("Zentyr"), QStringLiteral("zyview.exe"));
}

QByteArray defaultEditorPath() {
    return firstExistingProgram(QStringLiteral("ZYSEditor"), QStringLiteral("zysedit.exe"));
}

bool isValidProgramPath(const QByteArray& path, const QByteArray& exeName) {
    if (!isExistingFile(path))
        return false;
    const qsizetype at = path.toLower().indexOf(exeName.toLower());
    if (at >= 0 && at + exeName.size() == path.size())
        return true;
    // A native build of the suite's own program ("ZYSEdit" for "zysedit.exe").
    const QString name = QFileInfo(nativePath(path)).fileName();
    return !name.contains(QLatin1Char('.')) &&
           platform::sameExecutableName(name, QString::fromLatin1(exeName));
}

void SetOrganizerDefaults(OrganizerSettings& settings) {
    settings = OrganizerSettings{};
    const QString tpl = platform::findDataFile(QStringLiteral("zymacro.tpl"));
    if (QFileInfo(tpl).isFile())
        settings.TemplateFile = platform::toCodePage(tpl);
    settings.Path2Zentyr = defaultEmulatorPath();
    settings.Path2ZYSEditor = defaultEditorPath();
    settings.ProxyUserName = platform::toCodePage(platform::userName());

    // The system's general font stands in for the icon-title font.
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    settings.menuFont = MenuFontSettings{};
    settings.menuFont.name = system.family();
    settings.menuFont.bold = system.bold();
    settings.menuFont.italic = system.italic();

    if (const auto colors = platform::systemEditorColors()) {
        settings.EditorBgColor = colors->window;
        settings.EditorSelectionForeground = colors->selectionText;
        settings.EditorSelectionBackground = colors->selection;
    }
}

SettingsReadResult ReadOrganizerSettings(OrganizerSettings& settings) {
    SettingsRead result;
    settings.SelectedNodeIndex = 0;
    settings.LastWFXFile.clear();
    settings.PrintPreviewScale = 4;

    unreadStart().reset();
    bool flag = false;
    platform::RegistryKey key;
    if (key.open(kOrganizerKeyPath, false)) {
        readValues(key, settings, flag);
        key.close();
    } else if (const QString failure = platform::RegistryKey::readFailure(); !failure.isEmpty()) {
        // The defaults stand in for settings that could not be read: they are not written
        // back, and later writes write only what the user changes.
        // The snapshot takes the writes instead of the store: none of them can fail.
        unreadStart() = std::make_unique<platform::RegistrySnapshot>([&settings] {
            (void)writeWholeSet(settings);
            (void)StoreShowSpecial(settings.ShowSpecial);
            (void)StoreWordWrap(settings.WordWrap);
        });
        return platform::fail(failure);
    } else {
        result.keyMissing = true;
        flag = true;
    }
    if (flag) {
        result.writtenBack = true;
        result.write = WriteOrganizerSettings(settings);
        SettingsWriteResult special = StoreShowSpecial(settings.ShowSpecial);
        SettingsWriteResult wrap = StoreWordWrap(settings.WordWrap);
        if (result.write.ok())
            result.write = !special.ok() ? std::move(special) : std::move(wrap);
    }
    return result;
}

SettingsWriteResult WriteOrganizerSettings(const OrganizerSettings& settings) {
    if (!unreadStart())
        return writeWholeSet(settings);
    // The snapshot takes the set's writes and reports the outcome of writing what changed.
    return unreadStart()->writeChanges([&settings] { (void)writeWholeSet(settings); });
}

QString settingsReadErrorText(const SettingsReadResult& result) {
    if (result.ok())
        return settingsWriteErrorText(result->write);
    return QStringLiteral("The settings could not be read: the configuration utility starts "
                          "with its defaults and saves only the settings you change.\n\n") +
           result.error();
}

SettingsWriteResult SaveSettingsAndNotify(const OrganizerSettings& settings) {
    SettingsWriteResult result = WriteOrganizerSettings(settings);
    // Announce a re-read only of settings that are in the key.
    if (result.ok() && settingsHooks().broadcastReread)
        settingsHooks().broadcastReread();
    return result;
}

QString settingsWriteErrorText(const SettingsWriteResult& result) {
    if (result.ok())
        return {};
    QString text = QStringLiteral("The settings could not be saved");
    if (!result.subject().isEmpty())
        text += QStringLiteral(" (the write of \"%1\" failed)").arg(result.subject());
    text += QStringLiteral(".");
    if (!result.error().isEmpty())
        text += QStringLiteral("\n\n") + result.error();
    return text;
}

SettingsWriteResult StoreShowSpecial(bool checked) {
    return writeOneBoolean(QStringLiteral("ShowSpecial"), checked);
}

SettingsWriteResult StoreWordWrap(bool checked) {
    return writeOneBoolean(QStringLiteral("WordWrap"), checked);
}

SettingsWriteResult WriteSettingString(const QString& name, const QByteArray& text) {
    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, true))
        return platform::fail(key.lastError(), name);
    if (const platform::Outcome<> written = key.writeString(name, text); !written)
        return platform::fail(written.error(), name);
    return {};
}

QByteArray ReadSettingString(const QString& name) {
    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, false))
        return {};
    return key.readString(name).valueOr({});
}

bool IsNTPlatform() {
    platform::RegistryKey key;
    if (!key.open(kOrganizerKeyPath, true))
        return true;
    if (const auto stored = key.readInteger(QStringLiteral("NT")))
        return *stored != 0;
    // This system belongs with the NT family; remembering it only saves the question
    // next time, so a failing write is of no consequence.
    (void)key.writeInteger(QStringLiteral("NT"), 1);
    return true;
}

} // namespace organizer
