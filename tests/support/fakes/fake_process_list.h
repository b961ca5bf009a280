#pragma once
#include "platform/process_finder.h"

namespace platform {

// A process table the test fills.
class FakeProcessList final : public ProcessList {
public:
    QList<ProcessEntry> processes() const override { return entries; }
    QList<ProcessEntry> entries;
};

} // namespace platform
