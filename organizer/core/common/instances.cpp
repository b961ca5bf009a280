#include "organizer/core/common/instances.h"

#include "platform/exe_names.h"
#include "platform/folders.h"

namespace organizer {

namespace {
const platform::ProcessList* g_processList = nullptr;
platform::NamedSemaphores* g_semaphores = nullptr;
} // namespace

QString CurrentUserName() {
    // The name as the system's 253-character buffer (terminator included) holds it.
    return platform::userName().left(252);
}

const platform::ProcessList& processList() {
    static const platform::ProcFsProcessList procfs(QStringLiteral("/proc"),
                                                    qgetenv(platform::kProcessScopeVariable));
    return g_processList ? *g_processList : procfs;
}

void setProcessList(const platform::ProcessList* list) {
    g_processList = list;
}

QByteArray StandaloneErrorText(const QString& programExe) {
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
    return g_semaphores ? *g_semaphores : lockFiles;
}

void setNamedSemaphores(platform::NamedSemaphores* semaphores) {
    g_semaphores = semaphores;
}

bool CreateInstanceSemaphore(const QString& name, std::unique_ptr<platform::SemaphoreHandle>& held,
                             ExistingSemaphore existing) {
    auto handle = namedSemaphores().create(name);
    if (!handle->valid()) {
        held.reset();
        return true; // nothing to tell: carry on as the first instance
    }
    const bool first = !handle->alreadyExisted();
    if (first || existing == ExistingSemaphore::Keep)
        held = std::move(handle);
    else
        held.reset();
    return first;
}

} // namespace organizer
