#pragma once
// Whether a system service runs, asked of systemd's control program. The answer keeps
// the numbers the terminal expects of the Windows service manager: 1 running, 0 present
// but not running, -1 no service manager to ask, -2 no such service.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// Runs a program with arguments and gives what it wrote to its standard output, or
// std::nullopt when it could not run, did not end in time or ended with a failure.
using OutputRunner =
    std::function<std::optional<QByteArray>(const QString& program, const QStringList& arguments)>;
std::optional<QByteArray> runForOutput(const QString& program, const QStringList& arguments);

// The arguments of "systemctl" that print the unit's load and active states.
QStringList serviceStateArguments(const QString& unit);
// The answer from that output ("LoadState=..." and "ActiveState=..." lines).
int serviceStateFromOutput(const QByteArray& output);
// A unit name that may go on the command line: letters, digits and ":_.@-", not
// beginning with "-".
bool isPlainUnitName(const QString& unit);

// The state of the service `name` (its ".service" unit), asked through `runner`
// (runForOutput when empty).
int ServiceRunning(const QString& name, const OutputRunner& runner = {});

} // namespace platform
