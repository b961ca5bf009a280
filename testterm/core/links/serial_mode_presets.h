#pragma once
// The Serial tab's modes: "Free" leaves the line to the user, "Kelvane test" and "Setup"
// impose a preset line (the user's own settings are kept and come back with "Free" or
// "Data"), and each mode decides the DTR line.
#include "testterm/core/links/serial_line_settings.h"

#include <optional>

namespace kestrum {

enum class SerialMode : int { Free = 0, KelvaneTest = 1, Data = 2, Setup = 3 };

struct SerialModeOutcome {
    // The four boxes after the change (unchanged when the mode imposes nothing).
    SerialLineIndexes indexes;
    // DTR ticked or cleared by the mode; empty when the mode leaves the box alone.
    std::optional<bool> dtr;
    bool dtrEnabled = true;
    // The mode asks for the notice that the module must be reset.
    bool notice = false;
};

class SerialModePresets {
public:
    SerialModeOutcome choose(SerialMode mode, const SerialLineIndexes& current);
    bool presetActive() const { return m_active; }

private:
    bool m_active = false;
    SerialLineIndexes m_saved;
};

} // namespace kestrum
