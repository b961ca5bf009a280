#include "platform/process_finder.h"

#include "platform/exe_names.h"
#include "platform/folders.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

QString baseName(const QString& path) {
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash >= 0 ? path.mid(slash + 1) : path;
}

// Wine runs every Windows program in a process whose executable is one of its own
// loaders; the Windows program's path is then the first word of the command line.
bool isWineLoader(const QString& exeBase) {
    return exeBase.startsWith(QLatin1String("wine"), Qt::CaseInsensitive);
}

// Every process of the machine is looked at, so its files are read with the system's own
// calls rather than through Qt's file classes, which cost many times as much per file.
QByteArray readSmallFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes;
    char chunk[4096];
    ssize_t n = 0;
    while (bytes.size() < qsizetype(64) * 1024 && (n = ::read(fd, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, n);
    ::close(fd);
    return bytes;
}

// The target of a symbolic link; empty when it cannot be read. `missing` tells that it
// names nothing (ENOENT), which for a process's executable link means that the process
// has no program: a kernel thread or a zombie.
QString linkTarget(const QByteArray& path, bool* missing = nullptr) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.constData(), target, sizeof target);
    if (missing)
        *missing = n < 0 && errno == ENOENT;
    return n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
}

QString firstArgument(const QByteArray& cmdline) {
    const qsizetype end = cmdline.indexOf('\0');
    return QString::fromLocal8Bit(end >= 0 ? cmdline.left(end) : cmdline);
}

// Effective user id from the "Uid:" line of /proc/<pid>/status. The line is looked up
// without splitting the whole file: every process of the machine is read this way.
bool effectiveUid(const QByteArray& status, uid_t& uid) {
    qsizetype at = status.startsWith("Uid:") ? 0 : status.indexOf("\nUid:");
    if (at < 0)
        return false;
    at += status.at(at) == '\n' ? 5 : 4;
    const qsizetype end = status.indexOf('\n', at);
    const QList<QByteArray> fields =
        status.mid(at, end < 0 ? -1 : end - at).simplified().split(' ');
    bool ok = false;
    if (fields.size() >= 2)
        uid = uid_t(fields.at(1).toUInt(&ok));
    return ok;
}

// True when the environment block (entries ending in '\0') holds `entry` whole.
bool holdsEntry(const QByteArray& environment, const QByteArray& entry) {
    for (qsizetype at = environment.indexOf(entry); at >= 0;
         at = environment.indexOf(entry, at + 1))
        if (at == 0 || environment.at(at - 1) == '\0')
            return true;
    return false;
}

// "Wayfold" -> "WAYFOLD.EXE": the form the Windows names of the callers are written in.
QString windowsForm(const QString& name) {
    QString upper = name.toUpper();
    if (!upper.endsWith(QLatin1String(".EXE")))
        upper += QLatin1String(".EXE");
    return upper;
}

} // namespace

std::optional<ProcessEntry>
ProcessList::findProcess(const std::function<bool(const QString&)>& nameMatches,
                         const std::function<bool(const ProcessEntry&)>& accept) const {
    for (const ProcessEntry& p : processes())
        if (nameMatches(p.name) && accept(p))
            return p;
    return std::nullopt;
}

ProcFsProcessList::ProcFsProcessList(const QString& procRoot, const QByteArray& scope)
    : root_(procRoot) {
    if (!scope.isEmpty())
        scopeEntry_ = QByteArray(kProcessScopeVariable) + '=' + scope + '\0';
}

ProcessEntry ProcFsProcessList::read(qint64 pid,
                                     const std::function<bool(const QString&)>* nameMatches) const {
    const QByteArray dir = QFile::encodeName(root_) + '/' + QByteArray::number(pid);
    // The executable link tells the real program; it is unreadable for processes of
    // other users unless we are privileged, and then argv[0] has to do. A process without
    // a program (a kernel thread, a zombie) has no command line either: a machine has
    // many of them, and every look-up passes them all.
    bool noProgram = false;
    QString exe = linkTarget(dir + "/exe", &noProgram);
    if (noProgram)
        return {};
    if (exe.endsWith(QLatin1String(" (deleted)")))
        exe.chop(10);
    QString name = baseName(exe);
    if (name.isEmpty() || isWineLoader(name))
        name = baseName(firstArgument(readSmallFile(dir + "/cmdline")));
    if (name.isEmpty())
        return {}; // kernel threads and zombies have no program
    if (nameMatches && !(*nameMatches)(name))
        return {};
    if (!scopeEntry_.isEmpty() && !holdsEntry(readSmallFile(dir + "/environ"), scopeEntry_))
        return {};
    uid_t uid = 0;
    if (!effectiveUid(readSmallFile(dir + "/status"), uid))
        return {};
    return {pid, name, accountName(uid)};
}

ProcessEntry ProcFsProcessList::process(qint64 pid) const {
    return read(pid, nullptr);
}

QList<qint64> ProcFsProcessList::pids(bool sorted) const {
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(QFile::encodeName(root_).constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9')
                names.append(QByteArray(entry->d_name));
        ::closedir(dir);
    }
    // Sorted as the folder's names are, the way a listing shows them.
    if (sorted)
        std::sort(names.begin(), names.end());
    QList<qint64> list;
    for (const QByteArray& name : names) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (numeric)
            list.append(pid);
    }
    return list;
}

QList<ProcessEntry> ProcFsProcessList::processes() const {
    QList<ProcessEntry> list;
    for (const qint64 pid : pids(true))
        if (const ProcessEntry e = process(pid); e.pid != 0)
            list.append(e);
    return list;
}

std::optional<ProcessEntry>
ProcFsProcessList::findProcess(const std::function<bool(const QString&)>& nameMatches,
                               const std::function<bool(const ProcessEntry&)>& accept) const {
    for (const qint64 pid : pids(false))
        if (const ProcessEntry e = read(pid, &nameMatches); e.pid != 0 && accept(e))
            return e;
    return std::nullopt;
}

bool processNameMatches(const QString& processName, const QString& wanted, NameTest test) {
    if (processName.isEmpty() || wanted.isEmpty())
        return false;
    switch (test) {
    case NameTest::Equal:
        return sameExecutableName(processName, wanted);
    case NameTest::BeginsWith:
        return windowsForm(processName).startsWith(wanted.toUpper());
    case NameTest::Contains:
        return windowsForm(processName).contains(wanted.toUpper());
    }
    return false;
}

bool isProcessRunning(const ProcessList& list, const QString& exeName, const QString& userName,
                      NameTest nameTest, OwnerTest ownerTest) {
    const QString user = userName.toUpper();
    const auto named = [&](const QString& name) {
        return processNameMatches(name, exeName, nameTest);
    };
    const auto owned = [&](const ProcessEntry& p) {
        if (p.owner.isEmpty())
            return false;
        const bool same = p.owner.toUpper() == user;
        return ownerTest == OwnerTest::AnyOwner || (ownerTest == OwnerTest::SameUser && same) ||
               (ownerTest == OwnerTest::OtherUser && !same);
    };
    return list.findProcess(named, owned).has_value();
}

} // namespace platform
