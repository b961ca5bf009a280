#pragma once
// Where the test terminal keeps its settings in the per-user registry: its own key, the
// maker's key above it, and the keys of the maker's earlier setup tool.

namespace kestrum {

inline constexpr char SettingsKeyPath[] = "Software\\Norvik\\Kestrum";
inline constexpr char MakerKeyPath[] = "Software\\Norvik";
// The store of the maker's earlier setup tool.
inline constexpr char OldSettingsKeyPath[] = "Software\\NV\\TarnelSetup";
inline constexpr char OldMakerKeyPath[] = "Software\\NV";

} // namespace kestrum
