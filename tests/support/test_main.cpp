// Shared main of the test executables. Before anything else it moves the process into a
// private sandbox: HOME, the XDG folders, the temporary folder and the settings store
// point below a fresh temporary folder, so no test can touch the real user's files, and
// the suite's programs count as running only the processes the test started.
// Message boxes run in test mode. Arguments: "-class Name[,Name]" picks test classes;
// the rest goes to Qt Test.
#include "tests/support/wayfold_test.h"

#include "tests/support/small_disk.h"

#include "platform/help_viewer.h"
#include "platform/process_finder.h"
#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace wayfold_test {

std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<std::function<void()>>& setupSteps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

namespace {
QString& sandboxPath() {
    static QString path;
    return path;
}
} // namespace

QString sandboxFolder() {
    return sandboxPath();
}

QString fixturePath(const QString& relative) {
    return QString::fromUtf8(WAYFOLD_SOURCE_DIR "/tests/fixtures/") + relative;
}

} // namespace wayfold_test

namespace {

constexpr char kStartedInPrivateMounts[] = "WAYFOLD_TEST_IN_PRIVATE_MOUNTS";

// The path the kernel gives for this program ("/proc/self/exe"), empty when it gives none.
std::string ownProgramPath() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

// A private mount namespace lets a test mount a small full disk of its own; it is entered
// before any thread exists, so that every thread of the process shares it. The program's
// file stays a file of the namespace it was started in: inside a chroot the kernel then
// names it by its path outside the chroot, where nothing inside finds it (a test reading
// its own version stamp, say). Started again from inside the new namespace, the program
// is named by its path in the chroot again.
void enterPrivateMounts(char** argv) {
    if (std::getenv(kStartedInPrivateMounts)) {
        ::unsetenv(kStartedInPrivateMounts);
        wayfold_test::makeMountsPrivate();
        return;
    }
    const std::string before = ownProgramPath();
    wayfold_test::enterPrivateMounts();
    if (before.empty() || ownProgramPath() == before)
        return;
    ::setenv(kStartedInPrivateMounts, "1", 1);
    ::execv(before.c_str(), argv);
    // Not started again: the tests run on, only their own path is named wrongly.
    ::unsetenv(kStartedInPrivateMounts);
    std::fprintf(stderr, "cannot start %s again in its mount namespace: %s\n", before.c_str(),
                 std::strerror(errno));
}

} // namespace

int main(int argc, char** argv) {
    enterPrivateMounts(argv);
    QTemporaryDir sandbox(QDir::tempPath() + QStringLiteral("/wayfold-test-XXXXXX"));
    if (!sandbox.isValid()) {
        std::fprintf(stderr, "cannot create the test sandbox\n");
        return 2;
    }
    const QString root = sandbox.path();
    wayfold_test::sandboxPath() = root;
    const auto setPath = [&](const char* name, const QString& sub) {
        const QString path = root + QLatin1Char('/') + sub;
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    };
    setPath("HOME", QStringLiteral("home"));
    setPath("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    setPath("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    setPath("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    setPath("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    setPath("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setPath("TMPDIR", QStringLiteral("tmp"));
    qputenv("WAYFOLD_REGISTRY_FILE", QFile::encodeName(root + QStringLiteral("/registry.db")));
    // The suite's programs that a test starts count only each other as running, never
    // what else the user runs on the machine (another launcher, a viewer).
    qputenv(platform::kProcessScopeVariable, QFile::encodeName(root));
    qunsetenv("WAYFOLD_LOCAL_APPDATA");
    qunsetenv("WAYFOLD_PROGRAM_DIR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);

    QStringList only;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && QByteArray(argv[i]) == "-class" && i + 1 < argc) {
            only = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','));
            continue;
        }
        rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    rest.push_back(nullptr);

    QApplication app(restCount, rest.data());
    platform::box_test::enable();
    // No help viewer is ever started by a test.
    platform::help_test::enable();
    for (const auto& step : wayfold_test::setupSteps())
        step();

    int failures = 0;
    int ran = 0;
    for (const auto& entry : wayfold_test::registry()) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(entry.name)))
            continue;
        ++ran;
        auto test = entry.make();
        failures += QTest::qExec(test.get(), restCount, rest.data());
        platform::box_test::clear();
    }
    // A class asked for by name that this executable does not hold is a failure, so a
    // stale binary never passes for tests it lacks.
    if (!only.isEmpty() && ran < only.size()) {
        std::fprintf(stderr, "test class not found: %s\n", qPrintable(only.join(QLatin1Char(','))));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
