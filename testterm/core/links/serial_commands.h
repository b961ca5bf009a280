#pragma once
// The window's messages to the serial thread. Each carries its value, so the thread never
// reads a control. The thread takes at most one per quiet pass.
#include <QMutex>

#include <cstdint>
#include <deque>
#include <optional>

namespace kestrum {

struct SerialCommand {
    int number = 0;
    std::uintptr_t value = 0;
};

class SerialCommandQueue {
public:
    // Numbers the thread looks at; others in the program's range are dropped when taken.
    static constexpr int kFirstThreadMessage = 1024;
    static constexpr int kLastThreadMessage = 1043;

    void post(int number, std::uintptr_t value = 0);
    // The oldest waiting command in the thread's range; commands outside it that come
    // first are dropped on the way.
    std::optional<SerialCommand> takeOne();
    bool empty() const;

private:
    mutable QMutex m_lock;
    std::deque<SerialCommand> m_commands;
};

} // namespace kestrum
