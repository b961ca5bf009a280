#pragma once
// Another user for the faults that root never meets: root passes every permission check,
// so a folder that takes no new file, or a file that only its owner may read, is real
// only to somebody else. Tests run as root in CI; as anybody else these tests skip.
#include <QString>
#include <QStringList>

#include <functional>

namespace wayfold_test {

// The other user's id (and group id): "nobody", which needs no account of its own.
constexpr unsigned int kOtherUid = 65534;

// True when this process may act as the other user (it runs as root).
bool canBeOtherUser();

// Runs `work` in a child process as the other user (no supplementary groups) and returns
// what it returned; -1 when the child could not become that user or died.
int runAsOtherUser(const std::function<int()>& work);

// Lets the other user pass through every folder above `path` (adds the search right for
// others where it lacks) until destroyed, when the folders get their modes back.
class OpenPathForOtherUser {
public:
    explicit OpenPathForOtherUser(const QString& path);
    ~OpenPathForOtherUser();
    OpenPathForOtherUser(const OpenPathForOtherUser&) = delete;
    OpenPathForOtherUser& operator=(const OpenPathForOtherUser&) = delete;

private:
    QStringList opened_;
};

} // namespace wayfold_test

// Skips the test unless the process may act as the other user.
#define WAYFOLD_NEEDS_OTHER_USER()                                                                 \
    if (!::wayfold_test::canBeOtherUser())                                                         \
        QSKIP("acting as another user needs root");
