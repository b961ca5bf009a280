/*
 * Answers who the user is, which programs run and whether this instance is the first. Process and
 * semaphore access each go through a getter that prefers a replaceable global pointer over a
 * built-in default.
 */
#include "organizer/core/common/instances.h"

#include "platform/exe_names.h"
#include "platform/folders.h"

namespace organizer {

namespace {
// Neither pointer owns its object: whoever sets one keeps the object alive until it is replaced or
// set back to null.
const platform::ProcessList* gProcessList = nullptr;
platform::NamedSemaphores* gSemaphores = nullptr;
} // namespace

QString CurrentUserName() {
    // The name as the system's 253-character buffer (terminator included) holds it.
    return platform::userName().left(252);
}

const platform::ProcessList& processList() {
    // Built once, on the first call, so a later change of the environment variable has no effect
    // on it.
    static const platform::ProcFsProcessList procfs(QStringLiteral("/proc"),
                                                    qgetenv(platform::kProcessScopeVariable));
    return gProcessList ? *gProcessList : procfs;
}

void setProcessList(const platform::ProcessList* list) {
    gProcessList = list;
}

QByteArray standaloneErrorText(const QString& programExe) {
    return QString::fromLatin1(kStandaloneErrorForm)
        .arg(platform::executableStem(programExe),
             platform::executableStem(QStringLiteral("Wayfold.exe")))
        .toLatin1();
}

bool IsProcessRunning(const QString& exeName, const QString& userName, NameTest nameTest,
                      OwnerTest ownerTest) {
    return platform::isProcessRunning(processList(), exeName, userName, nameTest, ownerTest);
}

platform::NamedSemaphores& namedSemaphores() {
    static platform::LockFileSemaphores lockFiles;
    return gSemaphores ? *gSemaphores : lockFiles;
}

void setNamedSemaphores(platform::NamedSemaphores* semaphores) {
    gSemaphores = semaphores;
}

bool CreateInstanceSemaphore(const QString& name, std::unique_ptr<platform::SemaphoreHandle>& held,
                             ExistingSemaphore existing) {
    auto handle = namedSemaphores().create(name);
    if (!handle->valid()) {
        held.reset();
        return true; // nothing to tell: carry on as the first instance
    }
    // Read before the move below, which leaves `handle` null. A second launcher with Keep gets
    // false and still fills `held`; with Close, `held` ends up empty.
    const bool first = !handle->alreadyExisted();
    if (first || existing == ExistingSemaphore::Keep)
        held = std::move(handle);
    else
        held.reset();
    return first;
}

} // namespace organizer
