#pragma once
// For readers that must never wait on what lies in a file's place: runs the read in a
// thread of its own while the test waits for its end. A read that hangs (a named pipe
// that nobody writes to) is set free by opening the pipe for writing, and reported.
#include <QString>

#include <functional>

namespace wayfold_test {

// True when `read` ended by itself; false when it waited on the pipe `fifo` and had to be
// set free after a generous time (a fault, never a matter of speed).
bool endsWithoutWaiting(const std::function<void()>& read, const QString& fifo);

// Makes a named pipe at `path`; false when that is not possible.
bool makeFifo(const QString& path);

} // namespace wayfold_test
