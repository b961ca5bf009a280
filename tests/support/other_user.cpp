/*
 * Runs work under another user id in a forked child, and opens the folders above a path to that
 * user for a while. The parent keeps its root rights throughout and learns the result from the
 * child's exit status.
 */
#include "tests/support/other_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wayfold_test {

bool canBeOtherUser() {
    return ::geteuid() == 0;
}

int runAsOtherUser(const std::function<int()>& work) {
    if (!canBeOtherUser())
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    // The child leaves through _exit, so it never returns into the test. The mask keeps results
    // within 0 to 127 (200 would become 72), which leaves 255 free to mean that the change of user
    // failed.
    if (child == 0) {
        // Groups go first and the user id last, because without root the process could no longer
        // change its groups.
        const gid_t gid = kOtherUid;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(kOtherUid, kOtherUid, kOtherUid) != 0)
            ::_exit(255);
        ::_exit(work() & 0x7f);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

OpenPathForOtherUser::OpenPathForOtherUser(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    for (;;) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(folder);
        // Only folders changed here are recorded, so one that was open to others stays open
        // afterwards. A mode of 0700 becomes 0701.
        if (::stat(name.constData(), &st) == 0 && !(st.st_mode & S_IXOTH) &&
            ::chmod(name.constData(), (st.st_mode & 07777) | S_IXOTH) == 0)
            opened_.append(folder);
        if (folder == QLatin1String("/") || folder.isEmpty())
            break;
        folder = QFileInfo(folder).absolutePath();
    }
}

OpenPathForOtherUser::~OpenPathForOtherUser() {
    for (const QString& folder : opened_) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(folder);
        if (::stat(name.constData(), &st) == 0)
            ::chmod(name.constData(), (st.st_mode & 07777) & ~S_IXOTH);
    }
}

} // namespace wayfold_test
