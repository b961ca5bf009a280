#include "tests/support/blocking_read.h"

#include <QDeadlineTimer>
#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wayfold_test {

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool endsWithoutWaiting(const std::function<void()>& read, const QString& fifo) {
    std::atomic<bool> done = false;
    std::thread reader([&] {
        read();
        done = true;
    });
    // A reader that does not wait ends at once; this only bounds a reader that waits for
    // ever, so that the test reports it instead of hanging.
    QDeadlineTimer deadline(std::chrono::seconds(30));
    while (!done && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool ended = done;
    while (!done) {
        const int writer =
            ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    return ended;
}

} // namespace wayfold_test
