#pragma once
// Small routines shared by the organizer programs and the macro editor. Texts are
// 8-bit text of the code page, like every organizer string.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace organizer {

// Shell folder numbers understood by SpecialFolderPath.
constexpr int kCsidlLocalAppdata = 0x001C;

// The current path of a special folder; empty for a folder this system has no place
// for.
QByteArray SpecialFolderPath(int folderId);

// The running program's folder, one separator, then the name; with an empty name the
// folder with its trailing separator.
QByteArray AppFilePath(const QByteArray& fileName);

// Wrapped in double quotes when it contains a blank; quotes already there are not
// looked at.
QByteArray QuoteIfSpaced(const QByteArray& text);

// The name under which the desktop shows the file (its name without the folder); the
// path itself when there is no such file.
QByteArray FileDisplayName(const QByteArray& path);

// The computer's name; empty when it cannot be read.
QByteArray LocalComputerName();

// Vertical pixels per logical inch of the primary screen (96 without a screen).
int ScreenPixelsPerInch();

// Index of the first entry equal to the text (letter case counts), else 0.
int IndexOfOrZero(const QList<QByteArray>& list, const QByteArray& text);

// The file version of an executable: major, minor, release, build.
struct FileVersion {
    int major = 99999;
    int minor = 99999;
    int release = 0;
    int build = 0;
    QByteArray dotted() const;
    bool operator==(const FileVersion&) const = default;
};
// Reads the version stamp that the build puts into every program of the suite, from
// the file's bytes without running it. 99999.99999.0.0 for a missing file or a file
// without a stamp.
FileVersion ReadExeVersion(const QByteArray& path);
// The version stamp, or the fixed file information of a Windows program's version
// resource; nothing for a missing file or a file with neither.
std::optional<FileVersion> findFileVersion(const QByteArray& path);

// Every "<CR>" (exact case) becomes CR LF.
QByteArray ExpandCRTags(const QByteArray& text);

// An 8-bit path as the file system's path, and back.
QString nativePath(const QByteArray& path);
// True when the 8-bit path names an existing file (not a folder).
bool isExistingFile(const QByteArray& path);
QByteArray organizerPath(const QString& path);

} // namespace organizer
