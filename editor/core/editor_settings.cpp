/*
 * Moves the editor's settings between an EditorSettings struct and the registry, one named value
 * per field. A caller starts from defaultEditorSettings and passes the struct to
 * readEditorSettings, which overwrites just the fields whose stored values are usable and reports
 * the others. writeEditorSettings stores the struct again, while ShowSpecial and the recent list
 * also have writers of their own. Each function opens the key for itself, so no open key is shared
 * between calls. Failures come back as outcomes, which the last text functions turn into a
 * message.
 */
#include "editor/core/editor_settings.h"

#include "platform/data_files.h"
#include "platform/folders.h"
#include "platform/process_starter.h"
#include "platform/registry.h"
#include "platform/system_colors.h"

#include <QFileInfo>

#include <functional>
#include <optional>

namespace zysedit {

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be visible in this file alone.
const QString kEditorKeyPath = QStringLiteral("Software\\ZYSEdit");
const QString kRibbonLayoutKeyName = QStringLiteral("Ribbon");
const QString kUninstallSwitch = QStringLiteral("-uninstall");

bool isUninstallCommand(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.first() == kUninstallSwitch;
}

// Only the exact values 2 and 4 are matched, not their bits: 0, 3 and 6 all give Blue. The setting
// itself keeps the stored number, so decoding never changes what is written back.
ColorScheme decodeColorScheme(int stored) {
    switch (stored) {
    case 2:
        return ColorScheme::Black;
    case 4:
        return ColorScheme::Silver;
    default:
        return ColorScheme::Blue;
    }
}

// The fallback here differs from the default in EditorSettings: a missing value leaves Office2010
// in place, but a stored 0 or 7 decodes to Office2007.
RibbonStyle decodeRibbonStyle(int stored) {
    switch (stored) {
    case 2:
        return RibbonStyle::Office2010;
    case 4:
        return RibbonStyle::Scenic;
    default:
        return RibbonStyle::Office2007;
    }
}

// With just the second button down this gives 0 + 2 + 0 = 2. With none down it gives 0, which both
// decoders read as their first choice.
int encodeButtonGroup(bool first, bool second, bool third) {
    return int(first) + 2 * int(second) + 4 * int(third);
}

// Exactly one comparison holds for an enumerator, so the result is 1, 2 or 4 and decodeColorScheme
// gives the same scheme back.
int encodeColorScheme(ColorScheme scheme) {
    return encodeButtonGroup(scheme == ColorScheme::Blue, scheme == ColorScheme::Black,
                             scheme == ColorScheme::Silver);
}

int encodeRibbonStyle(RibbonStyle style) {
    return encodeButtonGroup(style == RibbonStyle::Office2007, style == RibbonStyle::Office2010,
                             style == RibbonStyle::Scenic);
}

QStringList tabWidthList() {
    QStringList list;
    for (int i = 0; i < kTabWidthListSize; ++i)
        list << QString::number(tabWidthOfIndex(i));
    return list;
}

// PrintPreviewScale stores a position in this list, so reordering or inserting entries changes the
// meaning of values already stored. Position 4 is "100%", the default.
QStringList zoomList() {
    return {QStringLiteral("Whole Page"), QStringLiteral("Page Width"), QStringLiteral("25%"),
            QStringLiteral("50%"),        QStringLiteral("100%"),       QStringLiteral("150%"),
            QStringLiteral("200%"),       QStringLiteral("300%"),       QStringLiteral("400%")};
}

namespace {

// Reads single values into the settings. A target is assigned only after its value has passed the
// checks, so whatever the caller put there survives as the default. It holds references, so the
// key and the result must outlive it.
class Reader {
public:
    Reader(const platform::RegistryKey& key, EditorSettingsRead& result)
        : key_(key), result_(result) {}

    void boolean(const QString& name, bool& target) {
        if (const auto value = number(name))
            target = *value != 0;
    }
    // A number within [low, high]; anything else keeps the default.
    void integer(const QString& name, int& target, int low = INT32_MIN, int high = INT32_MAX) {
        // number() has already noted a value it could not read, so a plain return is enough here.
        // A value that was read but lies outside the range is noted below.
        const auto value = number(name);
        if (!value)
            return;
        if (*value < low || *value > high) {
            result_.unusable << name;
            return;
        }
        target = *value;
    }
    void colour(const QString& name, std::uint32_t& target) {
        // The registry number is signed and the colour is not; the cast keeps the 32 bits, so the
        // value written by writeEditorSettings comes back unchanged.
        if (const auto value = number(name))
            target = std::uint32_t(*value);
    }
    // A stored empty text keeps the default when `emptyKeepsDefault`.
    void text(const QString& name, QString& target, bool emptyKeepsDefault) {
        const auto value = key_.readString(name);
        if (!value) {
            unusable(name, value.status);
            return;
        }
        // An empty text that keeps the default is not listed as unusable.
        if (value->isEmpty() && emptyKeepsDefault)
            return;
        target = QString::fromUtf8(*value);
    }
    // Takes the stored bytes as they are, without UTF-8 decoding, and accepts an empty value too.
    void bytes(const QString& name, QByteArray& target) {
        const auto value = key_.readString(name);
        if (value)
            target = *value;
        else
            unusable(name, value.status);
    }

private:
    std::optional<std::int32_t> number(const QString& name) {
        const auto value = key_.readInteger(name);
        if (value)
            return *value;
        unusable(name, value.status);
        return std::nullopt;
    }
    void unusable(const QString& name, platform::ReadStatus status) {
        // A value that was never stored is normal, as on a first start, and is not reported.
        if (status != platform::ReadStatus::Missing)
            result_.unusable << name;
    }

    const platform::RegistryKey& key_;
    EditorSettingsRead& result_;
};

} // namespace

QString defaultZentyrFile(const QString& name, const DefaultPlaces& places) {
    // Beside the program, or in the installed layout's data folder.
    const QString programFolder =
        places.programFolder.isEmpty() ? platform::dataFileFolder(name) : places.programFolder;
    const QString driveC =
        (places.winePrefix.isEmpty() ? platform::winePrefix() : places.winePrefix) +
        QStringLiteral("/drive_c");
    const QString zentyr = QStringLiteral("Zentyr");
    // The order is the priority: a file beside the program wins over the installed ones. All three
    // places are searched before the first is tested.
    const QStringList candidates = {
        platform::findFileNoCase(programFolder, name),
        platform::findPathNoCase(driveC, {QStringLiteral("Program Files"), zentyr, name}),
        platform::findPathNoCase(driveC, {QStringLiteral("Program Files (x86)"), zentyr, name})};
    for (const QString& candidate : candidates) {
        // An empty candidate is no file and is passed over, and so is a folder that has the wanted
        // name.
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

EditorSettings defaultEditorSettings(const DefaultPlaces& places) {
    EditorSettings settings;
    // Without system colours the initial values of the struct stay. The active line's colour is
    // not taken from the system in either case.
    if (const auto colors = platform::systemEditorColors()) {
        settings.EditorBgColor = colors->window;
        settings.EditorSelectionForeground = colors->selectionText;
        settings.EditorSelectionBackground = colors->selection;
    }
    settings.TemplateFile = defaultZentyrFile(QStringLiteral("zymacro.tpl"), places);
    settings.Path2Zentyr = defaultZentyrFile(QStringLiteral("zyrun.exe"), places);
    return settings;
}

SettingsReadResult readEditorSettings(EditorSettings& s) {
    EditorSettingsRead result;
    platform::RegistryKey key;
    // open fails both for an absent key and for an unreadable store. readFailure tells them apart:
    // an empty text means the key is absent, which is a success with keyMissing set and all
    // defaults kept.
    if (!key.open(kEditorKeyPath, false)) {
        if (const QString failure = platform::RegistryKey::readFailure(); !failure.isEmpty())
            return platform::fail(failure);
        result.keyMissing = true;
        return result;
    }
    Reader read(key, result);
    read.text(QStringLiteral("TemplateFile"), s.TemplateFile, true);
    read.text(QStringLiteral("Path2Zentyr"), s.Path2Zentyr, true);
    // The upper limit follows the list: nine entries allow 0 to 8, so the stored position can
    // index zoomList().
    read.integer(QStringLiteral("PrintPreviewScale"), s.PrintPreviewScale, 0,
                 int(zoomList().size()) - 1);
    read.boolean(QStringLiteral("TAB2Space"), s.TAB2Space);
    read.boolean(QStringLiteral("SmartTabs"), s.SmartTabs);
    read.integer(QStringLiteral("ParamFromFile"), s.ParamFromFile);
    read.boolean(QStringLiteral("ShowSpecial"), s.ShowSpecial);
    read.boolean(QStringLiteral("WordWrap"), s.WordWrap);
    // Holds a position, not a width: 0 to 30 stand for widths 2 to 32, and tabWidthOfIndex makes
    // the conversion.
    read.integer(QStringLiteral("SpacePerTAB"), s.SpacePerTAB, 0, kTabWidthListSize - 1);
    read.integer(QStringLiteral("DefaultEncoding"), s.DefaultEncoding);
    read.text(QStringLiteral("FontName"), s.FontName, true);
    read.integer(QStringLiteral("FontSize"), s.FontSize, 1, 1638);
    read.colour(QStringLiteral("EditorBgColor"), s.EditorBgColor);
    read.colour(QStringLiteral("EditorActLineColor"), s.EditorActLineColor);
    read.colour(QStringLiteral("EditorSelectionForeground"), s.EditorSelectionForeground);
    read.colour(QStringLiteral("EditorSelectionBackground"), s.EditorSelectionBackground);
    read.integer(QStringLiteral("SCPWidth"), s.SCPWidth, 0);
    read.boolean(QStringLiteral("LoadLast"), s.LoadLast);
    read.bytes(QStringLiteral("MRU"), s.MRU);
    // These two numbers are kept unchecked, since the decoders map every unknown number to a
    // scheme or style.
    read.integer(QStringLiteral("ColorSchema"), s.ColorSchema);
    read.integer(QStringLiteral("OfficeStyle"), s.OfficeStyle);
    read.boolean(QStringLiteral("RibbonForm"), s.RibbonForm);
    read.boolean(QStringLiteral("AppButton"), s.AppButton);
    read.boolean(QStringLiteral("QATVisible"), s.QATVisible);
    return result;
}

// This list is kept by hand beside the calls in writeEditorSettings, so a setting added or moved
// there needs the same change here. "MRU" is absent because writeRecentFiles stores it.
QStringList settingsWriteOrder() {
    return {"PrintPreviewScale",
            "WordWrap",
            "LastZYSFile",
            "TAB2Space",
            "SmartTabs",
            "ParamFromFile",
            "ShowSpecial",
            "SpacePerTAB",
            "TemplateFile",
            "Path2Zentyr",
            "DefaultEncoding",
            "ColorSchema",
            "OfficeStyle",
            "RibbonForm",
            "AppButton",
            "QATVisible",
            "FontName",
            "FontSize",
            "EditorBgColor",
            "EditorActLineColor",
            "EditorSelectionForeground",
            "EditorSelectionBackground",
            "SCPWidth",
            "LoadLast"};
}

SettingsWriteResult writeEditorSettings(const EditorSettings& s) {
    platform::RegistryKey key;
    if (!key.open(kEditorKeyPath, true))
        return platform::fail(key.lastError());
    QStringList failed;
    QString error;
    // Collects each failed name but keeps only the first reason. It returns normally either way,
    // so the writes after a failure still run.
    const auto check = [&](const char* name, const platform::Outcome<>& written) {
        if (written)
            return;
        if (failed.isEmpty())
            error = written.error();
        failed << QString::fromLatin1(name);
    };
    const auto number = [&](const char* name, std::int32_t value) {
        check(name, key.writeInteger(QString::fromLatin1(name), value));
    };
    const auto text = [&](const char* name, const QString& value) {
        check(name, key.writeString(QString::fromLatin1(name), value.toUtf8()));
    };
    number("PrintPreviewScale", s.PrintPreviewScale);
    number("WordWrap", s.WordWrap);
    text("LastZYSFile", s.LastZYSFile);
    number("TAB2Space", s.TAB2Space);
    number("SmartTabs", s.SmartTabs);
    number("ParamFromFile", s.ParamFromFile);
    number("ShowSpecial", s.ShowSpecial);
    number("SpacePerTAB", s.SpacePerTAB);
    // Surrounding white space is dropped from both paths. A path of blanks is thus stored empty,
    // and the next read then keeps the default place instead.
    text("TemplateFile", s.TemplateFile.trimmed());
    text("Path2Zentyr", s.Path2Zentyr.trimmed());
    number("DefaultEncoding", s.DefaultEncoding);
    number("ColorSchema", s.ColorSchema);
    number("OfficeStyle", s.OfficeStyle);
    number("RibbonForm", s.RibbonForm);
    number("AppButton", s.AppButton);
    number("QATVisible", s.QATVisible);
    text("FontName", s.FontName);
    number("FontSize", s.FontSize);
    // The cast to the signed registry type keeps the bits, and Reader::colour reverses it.
    number("EditorBgColor", std::int32_t(s.EditorBgColor));
    number("EditorActLineColor", std::int32_t(s.EditorActLineColor));
    number("EditorSelectionForeground", std::int32_t(s.EditorSelectionForeground));
    number("EditorSelectionBackground", std::int32_t(s.EditorSelectionBackground));
    number("SCPWidth", s.SCPWidth);
    number("LoadLast", s.LoadLast);
    // The joined names become the subject of the failure, for example "FontName, FontSize", which
    // settingsFailureLine puts in its parentheses.
    if (!failed.isEmpty())
        return platform::fail(error, failed.join(QStringLiteral(", ")));
    return {};
}

SettingsWriteResult writeShowSpecial(bool on) {
    platform::RegistryKey key;
    if (!key.open(kEditorKeyPath, true))
        return platform::fail(key.lastError());
    return key.writeInteger(QStringLiteral("ShowSpecial"), on);
}

SettingsWriteResult writeRecentFiles(const QByteArray& stored) {
    platform::RegistryKey key;
    if (!key.open(kEditorKeyPath, true))
        return platform::fail(key.lastError());
    return key.writeString(QStringLiteral("MRU"), stored);
}

// Meant for a failed result, since it takes both the subject and the reason from it.
QString settingsFailureLine(const SettingsWriteResult& result) {
    return QStringLiteral("settings (%1): %2").arg(result.subject(), result.error());
}

// A carriage return alone separates the lines, and none follows the last one.
QString settingsNotStoredText(const QStringList& failures) {
    return QStringLiteral("Some settings could not be stored:\r") +
           failures.join(QLatin1Char('\r'));
}

SettingsWriteResult DeleteSettingsKey() {
    // A key that does not exist counts as deleted, so a repeated call succeeds.
    if (!platform::RegistryKey::keyExists(kEditorKeyPath))
        return {};
    return platform::RegistryKey::deleteKey(kEditorKeyPath);
}

} // namespace zysedit
