/*
 * Stores a pane's options in the registry, reads them back, and starts and stops its log file. One
 * table gives the suffix, the kind and the condition of the stored values, and a second list gives
 * the order of reading. Saving and loading walk these and move the values through currentValue()
 * and setValue(), skipping what the pane does not offer. Loading ends by letting the pane apply
 * what was read. The log functions share LogBytes and LogChanged with the pane, from which
 * UpdateLogCounter() feeds the indicator.
 */
#include "testterm/panes/pane_options.h"

#include "platform/log_file.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/settings_store.h"

#include "platform/registry.h"

#include <QFile>
#include <QLabel>
#include <QWidget>

namespace kestrum {

namespace {

// The condition under which a pane has a value; paneHas() turns it into yes or no.
enum class Has { Always, LocalEcho, NVTEnable, SendFile };

// The stored name is the pane's Prefix followed by the suffix, so a Prefix of "Left" gives
// "Left_Mode". This keeps the values of several panes apart in one key.
struct PaneValue {
    const char* suffix;
    StoredKind kind;
    Has has;
};

// In the order they are written.
constexpr PaneValue kSaveOrder[] = {
    {"_LocalEchoEnable", StoredKind::Flag, Has::LocalEcho},
    {"_HexEnable", StoredKind::Flag, Has::Always},
    {"_CRLFEnable", StoredKind::Flag, Has::Always},
    {"_DeleteEOLEnable", StoredKind::Flag, Has::Always},
    {"_NVTEnable", StoredKind::Flag, Has::NVTEnable},
    {"_DoubleEnable", StoredKind::Flag, Has::Always},
    {"_WordWrapEnable", StoredKind::Flag, Has::Always},
    {"_Mode", StoredKind::Index, Has::Always},
    {"_EOLMode", StoredKind::Index, Has::Always},
    {"_TimeoutTime", StoredKind::Index, Has::Always},
    {"_NVTMaxLength", StoredKind::Index, Has::Always},
    {"_WindowMaxLength", StoredKind::Index, Has::Always},
    {"_LogFileName", StoredKind::String, Has::Always},
    {"_SendFileName", StoredKind::String, Has::SendFile},
};

// In the order they are read.
constexpr const char* kLoadOrder[] = {
    "_Mode",        "_NVTEnable",       "_LocalEchoEnable", "_HexEnable",
    "_CRLFEnable",  "_DeleteEOLEnable", "_DoubleEnable",    "_WordWrapEnable",
    "_EOLMode",     "_TimeoutTime",     "_NVTMaxLength",    "_WindowMaxLength",
    "_LogFileName", "_SendFileName",
};

// Saving and loading ask the same question here, so a value that is skipped on writing is not
// expected on reading.
bool paneHas(const TTerminal& pane, Has has) {
    switch (has) {
    case Has::Always:
        return true;
    case Has::LocalEcho:
        return pane.config().localEchoItem;
    case Has::NVTEnable:
        return pane.config().nvtEnableItem;
    case Has::SendFile:
        return hasSendFileMenu(pane);
    }
    return false;
}

// An unknown suffix would get the kind and condition of the first entry. A new value therefore
// needs a place in both lists, and a branch in currentValue() and setValue().
const PaneValue& valueNamed(const char* suffix) {
    for (const PaneValue& value : kSaveOrder) {
        if (qstrcmp(value.suffix, suffix) == 0)
            return value;
    }
    return kSaveOrder[0];
}

// A suffix without a branch of its own falls through to SendFileName, so a new value must be added
// above that last line.
QVariant currentValue(const TTerminal& pane, const QString& suffix) {
    if (suffix == "_LocalEchoEnable")
        return pane.LocalEchoEnable;
    if (suffix == "_HexEnable")
        return pane.HexEnable;
    if (suffix == "_CRLFEnable")
        return pane.CRLFEnable;
    if (suffix == "_DeleteEOLEnable")
        return pane.DeleteEOLEnable;
    if (suffix == "_NVTEnable")
        return pane.NVTEnable;
    if (suffix == "_DoubleEnable")
        return pane.DoubleEnable;
    if (suffix == "_WordWrapEnable")
        return pane.WordWrapEnable;
    if (suffix == "_Mode")
        return int(pane.Mode);
    if (suffix == "_EOLMode")
        return int(pane.EOLMode);
    if (suffix == "_TimeoutTime")
        return int(pane.TimeoutTime);
    if (suffix == "_NVTMaxLength")
        return int(pane.NVTMaxLength);
    if (suffix == "_WindowMaxLength")
        return int(pane.WindowMaxLength);
    if (suffix == "_LogFileName")
        return pane.LogFileName;
    return pane.SendFileName;
}

// Numbers are forced into their range before they reach the pane: a stored _Mode of 9 becomes
// kTextMode, and -1 becomes 0. The menu relies on this, as it has one item per mode. A suffix
// without a branch changes nothing.
void setValue(TTerminal& pane, const QString& suffix, const QVariant& value) {
    using namespace pane_limits;
    if (suffix == "_LocalEchoEnable")
        pane.LocalEchoEnable = value.toBool();
    else if (suffix == "_HexEnable")
        pane.HexEnable = value.toBool();
    else if (suffix == "_CRLFEnable")
        pane.CRLFEnable = value.toBool();
    else if (suffix == "_DeleteEOLEnable")
        pane.DeleteEOLEnable = value.toBool();
    else if (suffix == "_NVTEnable")
        pane.NVTEnable = value.toBool();
    else if (suffix == "_DoubleEnable")
        pane.DoubleEnable = value.toBool();
    else if (suffix == "_WordWrapEnable")
        pane.WordWrapEnable = value.toBool();
    else if (suffix == "_Mode")
        pane.Mode = std::uint8_t(qBound(0, value.toInt(), int(TTerminal::kTextMode)));
    else if (suffix == "_EOLMode")
        pane.EOLMode = std::uint8_t(qBound(0, value.toInt(), int(TTerminal::kEolCR)));
    else if (suffix == "_TimeoutTime")
        pane.TimeoutTime = qBound(kTimeoutMin, value.toInt(), kTimeoutMax);
    else if (suffix == "_NVTMaxLength")
        pane.NVTMaxLength = qBound(kNVTMaxLengthMin, value.toInt(), kNVTMaxLengthMax);
    else if (suffix == "_WindowMaxLength")
        pane.WindowMaxLength = qBound(kWindowMaxLengthMin, value.toInt(), kWindowMaxLengthMax);
    else if (suffix == "_LogFileName")
        pane.LogFileName = value.toString();
    else if (suffix == "_SendFileName")
        pane.SendFileName = value.toString();
}

} // namespace

// Both handlers are required, since the menu wires them to its items without a further test. The
// answer also decides whether _SendFileName is stored.
bool hasSendFileMenu(const TTerminal& pane) {
    return pane.config().onSendFile && pane.config().onAbort;
}

platform::Outcome<> SaveSettings(const TTerminal& pane, platform::RegistryKey& key) {
    platform::Outcome<> result;
    for (const PaneValue& value : kSaveOrder) {
        if (!paneHas(pane, value.has))
            continue;
        const QString suffix = QString::fromLatin1(value.suffix);
        const QString name = pane.Prefix + suffix;
        platform::Outcome<> written =
            writeStored(key, name, value.kind, currentValue(pane, suffix));
        // One failed write does not stop the others; the first failure is the one reported.
        if (!written.ok() && result.ok())
            result = std::move(written);
    }
    return result;
}

// Returns an empty string on success, otherwise the error of the first value that could not be
// read. In that case the values set so far stay in the pane and the apply calls below do not run.
QString LoadSettings(TTerminal& pane, const platform::RegistryKey& key) {
    for (const char* name : kLoadOrder) {
        const PaneValue& value = valueNamed(name);
        if (!paneHas(pane, value.has))
            continue;
        const QString suffix = QString::fromLatin1(name);
        const StrictRead read = readStrict(key, pane.Prefix + suffix, value.kind);
        if (!read.ok())
            return read.error();
        setValue(pane, suffix, read.value());
    }
    // The fields are only plain values until now; these calls make the pane act on them, so they
    // come after the whole loop.
    const bool hex = pane.HexEnable;
    pane.applyMode(hex);
    pane.applyCrlfEnable();
    pane.applyNvtEnable();
    pane.applyWordWrap();
    return {};
}

// The pane is changed only after the file has opened, so a failure leaves its log state as it was.
platform::Outcome<> startLog(TTerminal& pane) {
    if (pane.LogFileName.isEmpty())
        return platform::fail(QStringLiteral("No log file"));
    // Every write goes straight to the file, so the count is what the file took.
    auto file = std::make_unique<platform::LogFile>(pane.LogFileName);
    if (!file->openFile(pane.OverwriteLog))
        return platform::fail(file->errorString(), pane.LogFileName);
    // Appending to a file of 500 bytes starts the count at 500; overwriting starts it at 0.
    pane.LogBytes = pane.OverwriteLog ? 0 : file->size();
    pane.LogHandle = std::move(file);
    pane.LogEnable = true;
    // The caller shows the starting count itself, so nothing is left for UpdateLogCounter() until
    // the flag is set again.
    pane.LogChanged = false;
    return {};
}

// closeLog() gives its reason as text, and an empty text means that the log closed without an
// error.
platform::Outcome<> stopLog(TTerminal& pane) {
    const QString reason = pane.closeLog();
    if (!reason.isEmpty())
        return platform::fail(reason, pane.LogFileName);
    return {};
}

// Passes the count on only if it changed since the last call, so frequent calls cost little.
// Without an indicator the flag is left as it is.
void UpdateLogCounter(TTerminal& pane) {
    LogIndicator* log = pane.config().logIndicator;
    if (!log || !pane.LogChanged)
        return;
    pane.LogChanged = false;
    log->showBytes(pane.LogBytes);
}

} // namespace kestrum
