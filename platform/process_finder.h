#pragma once
// Which programs run, and for whom. A process is known by the base name of its main
// program (for a program run by wine: the Windows program it runs, "zyview.exe") and by
// the login name of its owner.
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

struct ProcessEntry {
    qint64 pid = 0;
    QString name;  // base name of the main program
    QString owner; // accountName of the owner (folders.h), as the current user is named
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // The processes that could be queried; others are left out.
    virtual QList<ProcessEntry> processes() const = 0;
    // A process whose name `nameMatches` accepts and that `accept` then takes (it sees
    // the whole entry); nothing when there is none. Which of several comes is open.
    virtual std::optional<ProcessEntry>
    findProcess(const std::function<bool(const QString&)>& nameMatches,
                const std::function<bool(const ProcessEntry&)>& accept) const;
};

// The environment variable that narrows the processes a program counts to those started
// with the same value in it; the tests set it, so that what else the user runs on the
// machine is no process of theirs.
inline constexpr char kProcessScopeVariable[] = "WAYFOLD_PROCESS_SCOPE";

// The processes of this system, from /proc. With a `scope` (a kProcessScopeVariable
// value), only the processes whose environment holds that value are listed.
class ProcFsProcessList final : public ProcessList {
public:
    explicit ProcFsProcessList(const QString& procRoot = QStringLiteral("/proc"),
                               const QByteArray& scope = QByteArray());
    QList<ProcessEntry> processes() const override;
    // Reads a process's owner only when its name is accepted, and stops at the first
    // process taken: asking whether one program runs costs one look at each other
    // process at most.
    std::optional<ProcessEntry>
    findProcess(const std::function<bool(const QString&)>& nameMatches,
                const std::function<bool(const ProcessEntry&)>& accept) const override;
    // One process, or an entry with pid 0 when it cannot be read.
    ProcessEntry process(qint64 pid) const;

private:
    // The process's program name ("" for kernel threads and zombies), then, when
    // `nameMatches` accepts it (or is empty), its owner; pid 0 when it is left out.
    ProcessEntry read(qint64 pid, const std::function<bool(const QString&)>* nameMatches) const;
    // The processes' ids, in the order of the listing or unsorted.
    QList<qint64> pids(bool sorted) const;

    QString root_;
    QByteArray scopeEntry_; // "WAYFOLD_PROCESS_SCOPE=<scope>" with its terminator; empty: all
};

// How a process name is compared with the wanted one, and whose process counts. The
// numbers are the ones the callers pass.
enum class NameTest { Equal = 0, BeginsWith = 1, Contains = 2 };
enum class OwnerTest { AnyOwner = 0, SameUser = 1, OtherUser = 2 };

// True when `processName` passes `test` for `wanted`, both compared in upper case and
// in their Windows form ("Wayfold" is "WAYFOLD.EXE"); for Equal the executable-name rule
// applies, so "wayfold.exe" and "Wayfold" are equal.
bool processNameMatches(const QString& processName, const QString& wanted, NameTest test);

// True when some process passes the name test for `exeName` and the owner test for
// `userName` (owners compared without regard to case). A process without a known owner
// never counts.
bool isProcessRunning(const ProcessList& list, const QString& exeName, const QString& userName,
                      NameTest nameTest, OwnerTest ownerTest);

} // namespace platform
