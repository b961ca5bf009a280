/*
 * A first-in, first-out queue whose mutex is held for each access, so one thread can post while
 * another takes.
 */
#include "testterm/core/links/serial_commands.h"

#include <QMutexLocker>

namespace kestrum {

void SerialCommandQueue::post(int number, std::uintptr_t value) {
    QMutexLocker lock(&m_lock);
    m_commands.push_back({number, value});
}

std::optional<SerialCommand> SerialCommandQueue::takeOne() {
    QMutexLocker lock(&m_lock);
    while (!m_commands.empty()) {
        const SerialCommand command = m_commands.front();
        m_commands.pop_front();
        // Both ends are inclusive: 1043 is returned, while 1044 is discarded and the loop tries
        // the next command.
        if (command.number >= kFirstThreadMessage && command.number <= kLastThreadMessage)
            return command;
    }
    return std::nullopt;
}

bool SerialCommandQueue::empty() const {
    QMutexLocker lock(&m_lock);
    return m_commands.empty();
}

} // namespace kestrum
