/*
 * Decides what the line boxes and DTR become when a mode is chosen. The object remembers the
 * user's line from the first preset until a mode without one brings it back, so a single object
 * must see each mode change in turn.
 */
#include "testterm/core/links/serial_mode_presets.h"

namespace kestrum {

namespace {
// 115200, none, RTS/CTS, 8 bits and 9600, none, OFF, 8 bits.
constexpr SerialLineIndexes kKelvaneTestLine{10, 0, 1, 1};
constexpr SerialLineIndexes kSetupLine{4, 0, 0, 1};
} // namespace

SerialModeOutcome SerialModePresets::choose(SerialMode mode, const SerialLineIndexes& current) {
    SerialModeOutcome outcome;
    outcome.indexes = current;
    // Without an active preset the current boxes stay; m_saved would hold defaults or an outdated
    // line.
    const auto restore = [&] {
        if (!m_active)
            return;
        outcome.indexes = m_saved;
        m_active = false;
    };
    const auto impose = [&](const SerialLineIndexes& line) {
        // Going from one preset straight to another must not save the first preset as the user's
        // line.
        if (!m_active)
            m_saved = current;
        outcome.indexes = line;
        m_active = true;
    };
    switch (mode) {
    case SerialMode::Free:
        restore();
        break;
    case SerialMode::KelvaneTest:
        outcome.dtr = true;
        outcome.dtrEnabled = false;
        impose(kKelvaneTestLine);
        break;
    case SerialMode::Data:
        outcome.dtr = true;
        outcome.dtrEnabled = false;
        outcome.notice = true;
        restore();
        break;
    case SerialMode::Setup:
        outcome.dtr = false;
        outcome.dtrEnabled = false;
        outcome.notice = true;
        impose(kSetupLine);
        break;
    }
    return outcome;
}

} // namespace kestrum
