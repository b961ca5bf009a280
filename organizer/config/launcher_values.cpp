/*
 * Builds the settings set for a full write by comparing the current values with the copy taken at
 * the last remember(), so that a value unchanged since then gives way to the store's.
 */
#include "organizer/config/launcher_values.h"

#include "platform/registry.h"

namespace config {

void LauncherOwnedValues::remember(const organizer::OrganizerSettings& settings) {
    ownIndex_ = settings.SelectedNodeIndex;
    ownFile_ = settings.LastWFXFile;
    remembered_ = true;
}

organizer::OrganizerSettings
LauncherOwnedValues::merged(const organizer::OrganizerSettings& settings) const {
    organizer::OrganizerSettings result = settings;
    if (!remembered_)
        return result;
    platform::RegistryKey key;
    if (!key.open(organizer::kOrganizerKeyPath, false))
        return result;
    // Noted 3 and still 3: a stored 7 wins. Noted 3, now 5: the 5 stays.
    if (settings.SelectedNodeIndex == ownIndex_) {
        if (const auto index = key.readInteger(QStringLiteral("SelectedNodeIndex")))
            result.SelectedNodeIndex = *index;
    }
    if (settings.LastWFXFile == ownFile_) {
        if (const auto file = key.readString(QStringLiteral("LastWFXFile")))
            result.LastWFXFile = *file;
    }
    return result;
}

} // namespace config
