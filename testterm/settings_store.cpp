/*
 * Loads settings from the registry into a host window and writes them back. One table of names,
 * kinds and defaults drives both directions, so a save writes what the next strict load expects to
 * find. A load first brings an older store up to date through a chain of steps, then reads it only
 * if the resulting version is on a short list. When the store cannot be read at the start, the
 * load hands out a snapshot of the host's values; given back to the save, it limits the writes to
 * what changed.
 */
#include "testterm/settings_store.h"

#include "platform/codec.h"
#include "platform/registry.h"
#include "platform/widgets/message_box.h"

#include <QStringList>

#include <initializer_list>

namespace kestrum {

using platform::ReadStatus;
using platform::RegistryKey;

namespace {

const QString kBoxCaption = QStringLiteral("Kestrum");

// Adds "Serial_Send1" .. "Serial_Send3" and the like.
void addRepeated(std::vector<StoredValue>& values, const char* stem, int count, StoredKind kind,
                 const QVariant& value) {
    for (int i = 1; i <= count; ++i)
        values.push_back({QString::fromLatin1(stem) + QString::number(i), kind, value});
}

// The table sets the order of the load as well as the save. A flag or index added here also needs
// a migration step that writes it: readStrict refuses a missing number, so a store without it
// would stop loading at that name. A missing string only reads as empty.
std::vector<StoredValue> buildMainValues() {
    const QVariant empty = QString();
    const QVariant off = false;
    const QVariant moduleIp = QStringLiteral("192.168.1.60");
    const QVariant telnetPort = QStringLiteral("23");
    std::vector<StoredValue> v;
    // The calls below add 49 entries, so the vector does not have to grow while it is filled.
    v.reserve(64);
    v.push_back({"ShowLicense", StoredKind::Flag, true});
    v.push_back({"Serial_ComPortName", StoredKind::String, empty});
    v.push_back({"Serial_ComPortBaud", StoredKind::Index, 4});
    v.push_back({"Serial_ComPortParity", StoredKind::Index, 0});
    v.push_back({"Serial_ComPortHandshake", StoredKind::Index, 0});
    v.push_back({"Serial_ComPortMode", StoredKind::Index, 0});
    v.push_back({"Serial_ComPortDataSize", StoredKind::Index, 1});
    addRepeated(v, "Serial_Send", 3, StoredKind::String, empty);
    addRepeated(v, "Serial_SendHex", 3, StoredKind::Flag, off);
    addRepeated(v, "TCPClient_Send", 3, StoredKind::String, empty);
    addRepeated(v, "TCPClient_SendHex", 3, StoredKind::Flag, off);
    v.push_back({"TCPClient_IPAddress", StoredKind::String, moduleIp});
    v.push_back({"TCPClient_Port", StoredKind::String, telnetPort});
    v.push_back({"TCPClient_RedirectToUDP", StoredKind::Flag, off});
    v.push_back({"TCPServer_Send1", StoredKind::String, empty});
    v.push_back({"TCPServer_SendHex1", StoredKind::Flag, off});
    v.push_back({"TCPServer_Port", StoredKind::String, telnetPort});
    v.push_back({"TCPServer_Auth", StoredKind::Flag, off});
    v.push_back({"TCPServer_Echo", StoredKind::Flag, off});
    v.push_back({"TCPServer_RedirectToUDP", StoredKind::Flag, off});
    addRepeated(v, "UDPServer_Send", 3, StoredKind::String, empty);
    addRepeated(v, "UDPServer_SendHex", 3, StoredKind::Flag, off);
    v.push_back({"UDPServer_IPAddress", StoredKind::String, moduleIp});
    v.push_back({"UDPServer_ModulePort", StoredKind::String, telnetPort});
    v.push_back({"UDPServer_LocalPort", StoredKind::String, QStringLiteral("4023")});
    v.push_back({"UDPServer_Echo", StoredKind::Flag, off});
    v.push_back({"UDPServer_RedirectToTCPS", StoredKind::Flag, off});
    v.push_back({"UDPServer_RedirectToTCPC", StoredKind::Flag, off});
    addRepeated(v, "Test_Send", 3, StoredKind::String, empty);
    addRepeated(v, "Test_SendHex", 3, StoredKind::Flag, off);
    v.push_back({"Test_IPAddress", StoredKind::String, moduleIp});
    v.push_back({"Test_Port", StoredKind::String, telnetPort});
    v.push_back({"Test_KeepCon", StoredKind::Flag, off});
    return v;
}

// One migration step: the versions it starts from, what it changes, where it ends.
struct MigrationStep {
    // Matched as exact text, so a version that is not listed here does not start the step.
    QStringList from;
    // A plain function pointer, so the lambdas in the table can capture nothing and work on the
    // key alone.
    void (*apply)(RegistryKey&);
    const char* to;
};

// Values already stored under these names are replaced, whatever they were.
void writeEach(RegistryKey& key, std::initializer_list<const char*> names, int value) {
    for (const char* name : names)
        key.writeInteger(QString::fromLatin1(name), value);
}

void deleteEach(RegistryKey& key, std::initializer_list<const char*> names) {
    for (const char* name : names)
        key.deleteValue(QString::fromLatin1(name));
}

// Both ends are included: the stem "3.0." with 0 and 9 gives ten versions, "3.0.0" to "3.0.9".
QStringList numbered(const QString& stem, int first, int last) {
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << stem + QString::number(i);
    return list;
}

// The steps stand in ascending order, and the end version of each is in the list of the next, so
// one pass from top to bottom carries an old store up to 3.2.5. A step put in out of order would
// already be behind the pass when its version comes up.
const std::vector<MigrationStep>& migrationSteps() {
    static const std::vector<MigrationStep> steps = {
        {{"2.6.1a", "2.6.1b", "2.6.1c", "2.6.1d"},
         [](RegistryKey& key) { deleteEach(key, {"Test_NVTEnable"}); },
         "2.6.2"},
        {{"2.6.2"},
         [](RegistryKey& key) {
             writeEach(key,
                       {"Serial_WordWrapEnable", "TCPClient_WordWrapEnable",
                        "TCPServer_WordWrapEnable", "UDPServer_WordWrapEnable",
                        "Test_WordWrapEnable"},
                       1);
             // The UDP tab had one send box; it became the first of three.
             const auto old = key.readString(QStringLiteral("UDPServer_Send"));
             // Written before the old value is deleted. When no old text could be read, the first
             // box gets an empty one.
             key.writeString(QStringLiteral("UDPServer_Send1"), old.valueOr(QByteArray()));
             key.deleteValue(QStringLiteral("UDPServer_Send"));
         },
         "2.6.3"},
        {{"2.6.3", "2.6.3a", "2.6.4", "2.6.5", "2.6.6"},
         [](RegistryKey& key) { writeEach(key, {"Serial_ComPortDataSize"}, 1); },
         "2.6.7"},
        {{"2.6.7", "2.6.8", "2.6.9", "2.6.10"},
         [](RegistryKey& key) { writeEach(key, {"ShowLicense"}, 1); },
         "2.6.11"},
        {{"2.6.11", "2.7", "2.7.1", "2.7.2", "2.7.3"},
         [](RegistryKey& key) {
             writeEach(key,
                       {"Serial_WindowMaxLength", "TCPClient_WindowMaxLength",
                        "TCPServer_WindowMaxLength", "Test_WindowMaxLength",
                        "UDPServer_WindowMaxLength"},
                       5);
         },
         "2.7.4"},
        {{"2.7.4", "2.7.5", "2.7.6", "2.7.7"},
         [](RegistryKey& key) {
             deleteEach(key, {"Serial_RecieveDisable", "TCPClient_RecieveDisable",
                              "TCPServer_RecieveDisable", "Test_RecieveDisable",
                              "UDPServer_RecieveDisable"});
         },
         "2.8.0"},
        {QStringList{"2.8.0", "2.8.1"} + numbered(QStringLiteral("3.0."), 0, 9),
         [](RegistryKey& key) {
             writeEach(key,
                       {"UDPServer_RedirectToTCPS", "UDPServer_RedirectToTCPC",
                        "TCPClient_RedirectToUDP", "TCPServer_RedirectToUDP"},
                       0);
         },
         "3.0.10"},
        {QStringList{"3.0.10", "3.1.0", "3.1.1", "3.1.2"} + numbered(QStringLiteral("3.2."), 0, 4),
         [](RegistryKey& key) { writeEach(key, {"Test_KeepCon"}, 1); }, "3.2.5"},
    };
    return steps;
}

// A version as numbers and letter suffixes: "2.6.1a" is {2, ""}, {6, ""}, {1, "a"}.
struct VersionPart {
    // At most nine digits are accepted by parseVersion, so the number always fits.
    qulonglong number;
    QString suffix;
};

// Splits at the dots and reads each piece as digits followed by optional letters. An empty piece,
// as in "3..2", or another sign, as in "3.2.8-1", makes the whole text invalid. On false, `parts`
// may already hold the pieces before the bad one, so callers must test the result first.
bool parseVersion(const QString& text, QList<VersionPart>& parts) {
    if (text.isEmpty())
        return false;
    for (const QString& piece : text.split(QLatin1Char('.'))) {
        int digits = 0;
        // isDigit also accepts digits of other scripts; the second test keeps to the ASCII ones.
        while (digits < piece.size() && piece.at(digits).isDigit() &&
               piece.at(digits).unicode() < 128)
            ++digits;
        if (digits == 0 || digits > 9)
            return false;
        const QString suffix = piece.mid(digits);
        for (QChar c : suffix) {
            if (!(c.unicode() < 128 && c.isLetter()))
                return false;
        }
        // Lower case makes "2.6.1A" and "2.6.1a" compare as equal.
        parts.append({piece.left(digits).toULongLong(), suffix.toLower()});
    }
    return true;
}

QString registryReadError(const QString& name, ReadStatus status) {
    if (status == ReadStatus::WrongType)
        return QStringLiteral("Invalid data type for '%1'").arg(name);
    return QStringLiteral("Failed to get data for '%1'").arg(name);
}

// An answer other than Yes counts as a refusal, so nothing is deleted without a clear Yes.
bool confirmed(QWidget* parent, const QString& text) {
    return platform::messageBox(parent, text, kBoxCaption, platform::BoxKind::Confirmation,
                                platform::BoxButtons::YesNo) == platform::BoxResult::Yes;
}

// Deletes `path` when it is there and has no sub-keys left.
void deleteWhenEmpty(const QString& path) {
    RegistryKey key;
    if (!key.open(path, false))
        return;
    const bool empty = !key.hasSubKeys();
    // The answer is kept in a local so that the key can be closed before it is deleted.
    key.close();
    if (empty)
        RegistryKey::deleteKey(path);
}

} // namespace

// Built at the first call and then shared, so the reference stays good while the program runs.
const std::vector<StoredValue>& mainStoredValues() {
    static const std::vector<StoredValue> values = buildMainValues();
    return values;
}

// `version` is a copy that moves on with each step, which lets the next step match it. A store at
// "2.7.5" enters at the step that ends in "2.8.0", then goes on through "3.0.10" to "3.2.5"; the
// earlier steps are passed over.
QString migrateStoredValues(RegistryKey& key, QString version) {
    for (const MigrationStep& step : migrationSteps()) {
        if (step.from.contains(version, Qt::CaseSensitive)) {
            step.apply(key);
            version = QString::fromLatin1(step.to);
        }
    }
    return version;
}

bool isReadableVersion(const QString& version) {
    // The list must hold the end version of the last migration step and the version the program
    // itself saves, or migrated stores and its own would not be read back. A new release has to be
    // added here.
    static const QStringList readable = {"3.2.5", "3.2.6", "3.2.7", "3.2.8"};
    return readable.contains(version, Qt::CaseSensitive);
}

bool isLaterVersion(const QString& stored, const QString& current) {
    QList<VersionPart> a, b;
    if (!parseVersion(stored, a) || !parseVersion(current, b))
        return false;
    // The first part that differs decides. When all shared parts are equal, the longer version is
    // the later one: "3.2.0" counts as later than "3.2", and not the other way round.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (i >= a.size())
            return false;
        if (i >= b.size())
            return true;
        if (a[i].number != b[i].number)
            return a[i].number > b[i].number;
        // An empty suffix sorts before a letter, and letters sort in order, so "2.6.1b" is later
        // than "2.6.1a".
        if (a[i].suffix != b[i].suffix)
            return a[i].suffix > b[i].suffix;
    }
    return false;
}

StrictRead readStrict(const RegistryKey& key, const QString& name, StoredKind kind) {
    if (kind == StoredKind::String) {
        const auto text = key.readString(name);
        // A missing string carries no bytes, so valueOr supplies the empty text; other failures go
        // on to the error below.
        if (text.ok() || text.status == ReadStatus::Missing)
            return QVariant(platform::fromCodePage(text.valueOr(QByteArray())));
        return platform::fail(registryReadError(name, text.status), name);
    }
    const auto number = key.readInteger(name);
    if (!number.ok())
        return platform::fail(registryReadError(name, number.status), name);
    // Any number but 0 turns the flag on: a stored 2 reads as true and is written back as 1 by
    // writeStored.
    if (kind == StoredKind::Flag)
        return QVariant(*number != 0);
    return QVariant(static_cast<int>(*number));
}

platform::Outcome<> writeStored(RegistryKey& key, const QString& name, StoredKind kind,
                                const QVariant& value) {
    // Starts as false, so a kind without a case would be reported as a failed write.
    bool written = false;
    switch (kind) {
    case StoredKind::String:
        // Strings are stored in the code page, the counterpart of the conversion in readStrict.
        written = key.writeString(name, platform::toCodePage(value.toString()));
        break;
    case StoredKind::Flag:
        written = key.writeInteger(name, value.toBool() ? 1 : 0);
        break;
    case StoredKind::Index:
        written = key.writeInteger(name, value.toInt());
        break;
    }
    if (!written)
        return platform::fail(key.lastError(), name);
    return {};
}

SettingsLoad LoadMainSettings(SettingsHost& host) {
    SettingsLoad result;
    const QString keyPath = QString::fromLatin1(kSettingsKeyPath);
    // A false answer alone does not tell a missing store from one that cannot be read. The failure
    // is therefore looked at before `stored`, or an unreadable store would be treated as a first
    // start.
    const bool stored = RegistryKey::keyExists(keyPath);
    result.readFailure = RegistryKey::readFailure();
    if (!result.readFailure.isEmpty()) {
        // What the window holds now are its defaults: they must not replace the user's
        // settings at the close, and the user should know why they are not there. The
        // snapshot takes the save's writes instead of the store.
        result.startValues =
            std::make_shared<platform::RegistrySnapshot>([&host] { (void)SaveMainSettings(host); });
        // The snapshot is taken before this box opens, so it holds the host's values from before
        // the user can act.
        platform::messageBox(host.boxParent(),
                             QStringLiteral("Kestrum could not read its settings and starts "
                                            "with its defaults. When it closes, it saves only "
                                            "the settings you change.\n\n") +
                                 result.readFailure,
                             kBoxCaption, platform::BoxKind::Error);
    } else if (!stored) {
        // No store of our own yet: offer to remove the earlier tool's store. The question
        // comes back at every start until this program has saved once.
        if (RegistryKey::keyExists(QString::fromLatin1(kOldSettingsKeyPath)) &&
            confirmed(host.boxParent(),
                      QStringLiteral("Register information of Kestrum SETUP 2.5.3 (or older) or "
                                     "Tarnel SETUP was found. Delete it? "))) {
            RegistryKey::deleteKey(QString::fromLatin1(kOldSettingsKeyPath));
            deleteWhenEmpty(QString::fromLatin1(kOldMakerKeyPath));
        }
    } else {
        // One read transaction for the dozens of values read at start.
        platform::RegistryReads reads;
        RegistryKey key;
        if (key.open(keyPath, false)) {
            const auto stored = key.readString(QStringLiteral("Version"));
            // Without a "Version" the text is empty. It then matches no migration step and no
            // readable version, so the host keeps its defaults.
            result.storedVersion = platform::fromCodePage(stored.valueOr(QByteArray()));
            // Judged by the version as stored, before migration. A store from "3.2.9" opened by
            // "3.2.8" sets the flag; no step lists that version and it is not readable, so its
            // values are left alone.
            result.storeIsLater = isLaterVersion(result.storedVersion, host.versionText());
            const QString version = migrateStoredValues(key, result.storedVersion);
            if (isReadableVersion(version)) {
                const auto fail = [&](const QString& error) {
                    result.values = platform::fail(error);
                };
                // Read ahead of the panes although the loop below reads it again: if a pane value
                // fails, the loop reads nothing, yet the host must already have the flag that
                // decides about the licence window.
                const StrictRead license =
                    readStrict(key, QStringLiteral("ShowLicense"), StoredKind::Flag);
                if (!license.ok()) {
                    fail(license.error());
                } else {
                    host.setStoredValue(QStringLiteral("ShowLicense"), license.value());
                    const QString paneError = host.loadPanes(key);
                    if (!paneError.isEmpty())
                        fail(paneError);
                }
                // Stops at the first failure, including one from the licence flag or the panes
                // above. Values set before it stay in the host and the rest keep their defaults:
                // an error at "TCPClient_Port" leaves the serial settings loaded.
                for (const StoredValue& value : mainStoredValues()) {
                    if (!result.values.ok())
                        break;
                    const StrictRead read = readStrict(key, value.name, value.kind);
                    if (!read.ok())
                        fail(read.error());
                    else
                        host.setStoredValue(value.name, read.value());
                }
                if (!result.values.ok())
                    platform::messageBox(host.boxParent(), result.values.error(), kBoxCaption,
                                         platform::BoxKind::Error);
            }
        }
    }
    // Reached on every path, also without a store or after a failed read. The key and the read
    // transaction are out of scope by now, so the modal window does not hold them.
    if (host.showLicenseFlag())
        host.showLicenseWindow();
    return result;
}

platform::Outcome<> loadLaterPanes(QWidget* boxParent,
                                   const std::function<QString(platform::RegistryKey&)>& load) {
    platform::RegistryReads reads;
    RegistryKey key;
    // A store that cannot be opened is no error here: the later panes simply keep their defaults.
    // This function neither migrates nor checks the version, so it relies on LoadMainSettings
    // having run on the same key.
    if (!key.open(QString::fromLatin1(kSettingsKeyPath), false))
        return {};
    const QString error = load(key);
    if (error.isEmpty())
        return {};
    platform::messageBox(boxParent, error, kBoxCaption, platform::BoxKind::Error);
    return platform::fail(error);
}

platform::Outcome<> SaveMainSettings(SettingsHost& host, platform::RegistrySnapshot* startValues) {
    if (startValues) {
        // The snapshot takes the save's writes and reports writing what changed.
        QString error;
        // The inner call passes no snapshot, so it takes the plain path below and the recursion
        // ends after one level. Its own result is dropped because the outcome that counts is the
        // one from writeChanges.
        if (!startValues->writeChanges([&host] { (void)SaveMainSettings(host); }, &error))
            return platform::fail(error);
        return {};
    }
    RegistryKey key;
    if (!key.open(QString::fromLatin1(kSettingsKeyPath), true))
        return platform::fail(key.lastError());
    platform::Outcome<> result = host.savePanes(key);
    // Keeps the first failure but lets the save go on, so one refused value does not cost the
    // others. If "Version" and "Serial_Send1" both fail, the caller is told about "Version".
    const auto keep = [&](platform::Outcome<> written) {
        if (!written.ok() && result.ok())
            result = std::move(written);
    };
    keep(writeStored(key, QStringLiteral("Version"), StoredKind::String, host.versionText()));
    for (const StoredValue& value : mainStoredValues()) {
        const QVariant current = host.storedValue(value.name);
        // An invalid QVariant means the host has no value yet. Writing the default keeps the store
        // complete, which the strict read of flags and indexes depends on.
        keep(writeStored(key, value.name, value.kind,
                         current.isValid() ? current : value.defaultValue));
    }
    return result;
}

platform::Outcome<bool> ClearStoredSettings(QWidget* parent) {
    if (!confirmed(parent, QStringLiteral("Delete register records and exit program?")))
        return false;
    const QString keyPath = QString::fromLatin1(kSettingsKeyPath);
    QString error;
    // A store that does not exist counts as deleted, so the result is still true and the caller
    // can go on to exit.
    if (RegistryKey::keyExists(keyPath) && !RegistryKey::deleteKey(keyPath, &error))
        return platform::fail(error, keyPath);
    // An empty maker's key that stays behind holds no setting.
    deleteWhenEmpty(QString::fromLatin1(kMakerKeyPath));
    return true;
}

} // namespace kestrum
