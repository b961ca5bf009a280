#pragma once
// A pane's stored options and its log file. The options lie in the program's key, each
// named after the pane's prefix ("Serial_EOLMode"); they are read strictly, in a fixed
// order, and numbers are held to the ranges the properties dialog offers, so that no
// stored value can take the pane outside them.
#include "platform/outcome.h"

#include <QString>

namespace platform {
class RegistryKey;
}

namespace kestrum {

class TTerminal;

// The ranges of the three limits (the properties dialog's spin boxes).
namespace pane_limits {
inline constexpr int kNVTMaxLengthMin = 2;
inline constexpr int kNVTMaxLengthMax = 1000;
inline constexpr int kTimeoutMin = 100;
inline constexpr int kTimeoutMax = 100000;
inline constexpr int kWindowMaxLengthMin = 1;
inline constexpr int kWindowMaxLengthMax = 1000;
} // namespace pane_limits

// The pane offers the "Send File" sub-menu (its Send File... and Abort callbacks are set).
bool hasSendFileMenu(const TTerminal& pane);

// Writes the pane's values, all of them even after one failed; a failure names the first
// value that could not be written.
platform::Outcome<> SaveSettings(const TTerminal& pane, platform::RegistryKey& key);
// Reads the pane's values and applies them (mode, HEX, NVT, word wrap). Stops at the first
// missing or mistyped value and returns its error text; empty when all were read.
QString LoadSettings(TTerminal& pane, const platform::RegistryKey& key);

// Starts logging to LogFileName: emptied first with OverwriteLog, else appended to, with
// LogBytes at the file's size. Fails (nothing changed) when the file cannot be opened.
platform::Outcome<> startLog(TTerminal& pane);
// Stops logging: what the log has not handed to the file yet is written out and the file
// closed. Fails with the reason when that failed; the pane then says why, as for a failed
// write.
platform::Outcome<> stopLog(TTerminal& pane);
// Once a second: the count on the pane's log panel when it changed since the last call.
void UpdateLogCounter(TTerminal& pane);

} // namespace kestrum
