#include "organizer/config/dialogs/version_text.h"

#include "platform/folders.h"

#include <QStringList>

namespace config {

QString VersionText(const organizer::FileVersion& version) {
    QString text = QStringLiteral("Version %1.%2").arg(version.major).arg(version.minor);
    if (version.release != 0)
        text += QStringLiteral("  (Release %1)").arg(version.release);
    else
        text += QStringLiteral("  (Beta)");
    return text;
}

QString buildText(const char* compilerDate) {
    // The compiler writes "Mmm dd yyyy" with a blank-padded day.
    const QStringList parts =
        QString::fromLatin1(compilerDate).simplified().split(QLatin1Char(' '));
    if (parts.size() != 3)
        return QStringLiteral("Build: ") + QString::fromLatin1(compilerDate);
    const QString day = parts[1].rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("Build: %1-%2-%3").arg(day, parts[0], parts[2]);
}

organizer::FileVersion ownVersion() {
    // The splash and the About window both show it at start: the executable is searched
    // once.
    static QByteArray searched;
    static organizer::FileVersion version;
    const QByteArray path = organizer::organizerPath(platform::programPath());
    if (path != searched || path.isEmpty()) {
        version = organizer::ReadExeVersion(path);
        searched = path;
    }
    return version;
}

} // namespace config
