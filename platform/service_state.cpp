/*
 * Asks systemd about a unit by running a command and reading its text. ServiceRunning() checks the
 * name, builds the arguments, gets the output from the given runner or from runForOutput(), and
 * hands it to serviceStateFromOutput() for the final number. Nothing is kept between calls, and
 * the calling thread is blocked until the command ends or its time limit passes.
 */
#include "platform/service_state.h"

#include <QProcess>

namespace platform {

namespace {
constexpr int kStartMs = 5000;
constexpr int kFinishMs = 10000;
} // namespace

std::optional<QByteArray> runForOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kStartMs))
        return std::nullopt;
    // A command still running after ten seconds is killed and given two more to end, so that the
    // process object is not destroyed with a live child.
    if (!process.waitForFinished(kFinishMs)) {
        process.kill();
        process.waitForFinished(2000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QStringList serviceStateArguments(const QString& unit) {
    return {QStringLiteral("show"),
            QStringLiteral("--no-pager"),
            QStringLiteral("--property=LoadState"),
            QStringLiteral("--property=ActiveState"),
            QStringLiteral("--"),
            unit};
}

int serviceStateFromOutput(const QByteArray& output) {
    QByteArray load, active;
    bool haveLoad = false, haveActive = false;
    // The order of the lines does not matter, and a repeated property keeps its last value.
    for (const QByteArray& line : output.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("LoadState=")) {
            // Skips the 10 characters of "LoadState="; the other branch skips the 12 of
            // "ActiveState=".
            load = trimmed.mid(10);
            haveLoad = true;
        } else if (trimmed.startsWith("ActiveState=")) {
            active = trimmed.mid(12);
            haveActive = true;
        }
    }
    if (!haveLoad || !haveActive)
        return -1;
    if (load == "not-found")
        return -2;
    // Other states such as "activating" or "failed" count as not running.
    return active == "active" ? 1 : 0;
}

bool isPlainUnitName(const QString& unit) {
    if (unit.isEmpty() || unit.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : unit) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           QStringLiteral(":_.@-").contains(c);
        if (!plain)
            return false;
    }
    return true;
}

int ServiceRunning(const QString& name, const OutputRunner& runner) {
    // A refused name is answered as no such service, without starting a process.
    if (!isPlainUnitName(name))
        return -2;
    const QString unit = name + QStringLiteral(".service");
    const auto output =
        runner ? runner(QStringLiteral("systemctl"), serviceStateArguments(unit))
               : runForOutput(QStringLiteral("systemctl"), serviceStateArguments(unit));
    if (!output)
        return -1;
    return serviceStateFromOutput(*output);
}

} // namespace platform
