#pragma once
// The launcher writes two of the values that the utility's full settings write also
// writes: "SelectedNodeIndex" (the node last run from the tray menu) and "LastWFXFile".
// A full write must not put back what the utility read long ago over what the launcher
// wrote since. So the utility writes these two only when it changed them itself since
// its last read or write of the store; otherwise the write carries what the store holds
// at that moment.
#include "organizer/core/settings/settings_store.h"

#include <QByteArray>

namespace config {

class LauncherOwnedValues {
public:
    // Call after the utility read or wrote the store: notes the utility's values.
    void remember(const organizer::OrganizerSettings& settings);
    // The set to write: `settings`, with each of the two values that the utility has not
    // changed since remember() taken from the store as it is now.
    organizer::OrganizerSettings merged(const organizer::OrganizerSettings& settings) const;

private:
    bool remembered_ = false;
    int ownIndex_ = 0;
    QByteArray ownFile_;
};

} // namespace config
