#pragma once
// The program's documents (help and distribution conditions) are compiled into the
// library; a static library's resources must be registered once before use.
namespace kestrum {
void initKestrumResources();
}
