/*
 * Finds or creates the work folders, hands out slot numbers, and builds and later deletes the
 * numbered run files. DataFolder makes the family folder before the sub-folder and returns an
 * empty path as soon as one fails. DeleteRunFiles recognises the names that runMacroFileName and
 * runIniFileName build, so a change of name format has to be made in both places.
 */
#include "organizer/core/run/run_files.h"

#include "organizer/core/common/service_routines.h"
#include "organizer/core/common/user_questions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace organizer {

namespace {

bool makeFolder(const QByteArray& path, bool privateFolder, const DataFolderOptions& options) {
    const QString native = nativePath(path);
    // QDir::mkdir also returns false for a folder that already exists, so that case is settled
    // first.
    if (QFileInfo(native).isDir())
        return true;
    // mkdir, unlike mkpath, makes no missing parents; a private folder relies on DataFolder having
    // made its base before.
    bool made = privateFolder
                    ? QDir().mkdir(native, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                    : QDir().mkpath(native);
    if (!made && options.messages)
        options.messages->tell(platform::BoxKind::Error, "Cannot create directory" + path);
    return made;
}

QByteArray withSeparator(QByteArray path) {
    if (!path.endsWith('/'))
        path.append('/');
    return path;
}

} // namespace

QByteArray DataFolder(const QByteArray& sub, const DataFolderOptions& options) {
    QByteArray base = SpecialFolderPath(kCsidlLocalAppdata);
    if (base.isEmpty()) {
        base = AppFilePath(QByteArray());
    } else {
        base = withSeparator(base) + options.familyFolder;
        if (!makeFolder(base, false, options))
            return {};
        base = withSeparator(base);
    }
    QByteArray name = sub;
    // Trailing separators go before the comparison below: "Temp_ZYS/" must still equal
    // kTempFolderName to be created for its owner only.
    while (name.endsWith('/') || name.endsWith('\\'))
        name.chop(1);
    const QByteArray folder = base + name;
    if (!makeFolder(folder, name == kTempFolderName, options))
        return {};
    return withSeparator(folder);
}

int RunFileCounter::take() {
    // The check runs before use, so 128 is still handed out and leaves 129 behind, which the next
    // call turns into 1.
    if (value_ > kRunFileSlots)
        value_ = 1;
    return value_++;
}

RunFilePrefixes utilityRunFiles() {
    return {"~macroC", "~ZYiniC"};
}

RunFilePrefixes launcherRunFiles() {
    return {"~macro", "~ZYini"};
}

QByteArray runMacroFileName(const RunFilePrefixes& prefixes, int n) {
    return prefixes.macro + QByteArray::number(n) + ".zys";
}

QByteArray runIniFileName(const RunFilePrefixes& prefixes, int n) {
    return prefixes.ini + QByteArray::number(n) + ".ini";
}

int DeleteRunFiles(const QByteArray& folder, const RunFilePrefixes& prefixes) {
    const QDir dir(nativePath(folder));
    // An empty path would make QDir mean the current directory; DataFolder returns one on failure.
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int deleted = 0;
    const auto sweep = [&](const QByteArray& prefix, const char* extension) {
        const QRegularExpression pattern(
            QStringLiteral("^%1[0-9]+\\.%2$")
                .arg(QRegularExpression::escape(nativePath(prefix)), QLatin1String(extension)),
            QRegularExpression::CaseInsensitiveOption);
        // Without the Hidden and System filters, entryList would leave out files carrying those
        // attributes.
        const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names)
            if (pattern.match(name).hasMatch() && QFile::remove(dir.filePath(name)))
                ++deleted;
    };
    sweep(prefixes.macro, "zys");
    sweep(prefixes.ini, "ini");
    return deleted;
}

} // namespace organizer
