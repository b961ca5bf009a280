#pragma once
// The test terminal's settings store: the key "Software\Norvik\Kestrum" of the per-user
// registry holds the main window's values (below) and the panes' own values. The store
// is read once when the main window is first shown and written once when it closes.
// Values written by older versions are brought up to date by a chain of migration
// steps; values are read only from versions whose layout is known, and then strictly:
// the read stops at the first flag or number that is missing or has another type.
#include "platform/outcome.h"
#include "testterm/core/settings_keys.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace platform {
class RegistryKey;
class RegistrySnapshot;
} // namespace platform

namespace kestrum {

// The program version, written as "Version" at every save.
inline constexpr char kProgramVersion[] = "3.2.8";

// Flags are stored as 32-bit integers 0 or 1, list choices as 32-bit list indexes.
enum class StoredKind { String, Flag, Index };

struct StoredValue {
    QString name;
    StoredKind kind;
    QVariant defaultValue; // QString for strings, int for flags and indexes
};

// The main window's values in the order they are written ("Version" is not among them:
// it is written first and never read as a setting).
const std::vector<StoredValue>& mainStoredValues();

// Applies the migration steps to the values stored in `key`, starting from the stored
// version `version`; returns the version the values now have. A version in none of the
// steps' lists is returned unchanged and nothing is touched.
QString migrateStoredValues(platform::RegistryKey& key, QString version);

// Whether values stored under `version` (after migration) are read at start.
bool isReadableVersion(const QString& version);

// Whether `stored` names a later release than `current` ("3.2.10" > "3.2.9",
// "3.2.8a" > "3.2.8"). Texts that are not versions are never later.
bool isLaterVersion(const QString& stored,
                    const QString& current = QString::fromLatin1(kProgramVersion));

// A value read from the store for the strict read; a failure's error names the value
// that stopped the read ("Invalid data type for 'Serial_Mode'").
using StrictRead = platform::Outcome<QVariant>;
// A flag or number must exist with the integer type; a missing string reads as empty,
// a string stored with another type is an error. Flags read as bool, indexes as int.
StrictRead readStrict(const platform::RegistryKey& key, const QString& name, StoredKind kind);
// Writes a value in its stored form; a failure names the value and gives the store's
// reason.
platform::Outcome<> writeStored(platform::RegistryKey& key, const QString& name, StoredKind kind,
                                const QVariant& value);

// What the settings load and save act on: the main window.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    // The current value of a main-window setting (QString, bool for flags, int for
    // indexes) and its change.
    virtual QVariant storedValue(const QString& name) const = 0;
    virtual void setStoredValue(const QString& name, const QVariant& value) = 0;
    // The panes' own values, pane by pane in pane order. `savePanes` writes them all and
    // gives the first failure; `loadPanes` stops at the first failing value and returns
    // its error text, empty when all were read.
    virtual platform::Outcome<> savePanes(platform::RegistryKey& key) = 0;
    virtual QString loadPanes(platform::RegistryKey& key) = 0;
    // The version the store is written with: the window's version label.
    virtual QString versionText() const = 0;
    virtual bool showLicenseFlag() const = 0;
    // Shows the licence window modally.
    virtual void showLicenseWindow() = 0;
    virtual QWidget* boxParent() = 0;
};

// What the settings load found.
struct SettingsLoad {
    // A failure when a value stopped the read, with that value's error text.
    platform::Outcome<> values;
    QString storedVersion;     // "Version" as stored, before migration; empty when none
    bool storeIsLater = false; // the store was written by a later release
    // The store could not be read (why, in the store's words): the host holds its
    // defaults, and these are what it held at the start, so that a save writes only
    // what the user changed since.
    QString readFailure;
    std::shared_ptr<platform::RegistrySnapshot> startValues;
};

// Migrates and reads the store, asks about the old tool's store when this program has no
// store of its own yet, and shows the licence window when the host's licence flag is on.
// A store that cannot be read is said once, and the host's values as they are then are
// kept in the result's startValues (those of panes made later join them when made).
SettingsLoad LoadMainSettings(SettingsHost& host);

// Reads, through `load`, the stored values of panes made after LoadMainSettings had read
// the others (their pages were built once the window had painted), from the same key, and
// shows a read error as LoadMainSettings does.
platform::Outcome<> loadLaterPanes(QWidget* boxParent,
                                   const std::function<QString(platform::RegistryKey&)>& load);

// Writes the panes' values and then the main window's values; a value the host has none
// of yet (its page is not made) is written as its default, which the page starts with.
// With `startValues` (the store could not be
// read at the start), only the values that differ from them are written. A failure gives
// the reason of the first write the store refused.
platform::Outcome<> SaveMainSettings(SettingsHost& host,
                                     platform::RegistrySnapshot* startValues = nullptr);

// Asks "Delete register records and exit program?"; on Yes deletes the store (and the
// maker's key when it has nothing else left). Whether the records are gone (false when the
// user said No); a failure when the store kept them, with the store's reason.
platform::Outcome<bool> ClearStoredSettings(QWidget* parent);

} // namespace kestrum
