#pragma once
// Where the test terminal keeps its settings in the per-user registry: its own key, the
// maker's key above it, and the keys of the maker's earlier setup tool.

namespace kestrum {

inline constexpr char kSettingsKeyPath[] = "Software\\Norvik\\Kestrum";
inline constexpr char kMakerKeyPath[] = "Software\\Norvik";
// The store of the maker's earlier setup tool.
inline constexpr char kOldSettingsKeyPath[] = "Software\\NV\\TarnelSetup";
inline constexpr char kOldMakerKeyPath[] = "Software\\NV";

} // namespace kestrum
