#include "organizer/core/common/service_routines.h"

#include "platform/codec.h"
#include "platform/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace organizer {

QString nativePath(const QByteArray& path) {
    return platform::fromCodePage(path);
}

bool isExistingFile(const QByteArray& path) {
    return !path.isEmpty() && QFileInfo(nativePath(path)).isFile();
}

QByteArray organizerPath(const QString& path) {
    return platform::toCodePage(path);
}

QByteArray SpecialFolderPath(int folderId) {
    if (folderId == kCsidlLocalAppdata)
        return organizerPath(platform::localAppDataFolder());
    return {};
}

QByteArray AppFilePath(const QByteArray& fileName) {
    QByteArray folder = organizerPath(platform::programFolder());
    if (!folder.endsWith('/'))
        folder.append('/');
    return folder + fileName;
}

QByteArray QuoteIfSpaced(const QByteArray& text) {
    if (text.contains(' '))
        return '"' + text + '"';
    return text;
}

QByteArray FileDisplayName(const QByteArray& path) {
    const QFileInfo info(nativePath(path));
    if (path.isEmpty() || !info.exists())
        return path;
    return organizerPath(info.fileName());
}

QByteArray LocalComputerName() {
    return organizerPath(platform::computerName());
}

int ScreenPixelsPerInch() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return qRound(screen->logicalDotsPerInchY());
    return 96;
}

int IndexOfOrZero(const QList<QByteArray>& list, const QByteArray& text) {
    const qsizetype at = list.indexOf(text);
    return at < 0 ? 0 : static_cast<int>(at);
}

QByteArray FileVersion::dotted() const {
    return QByteArray::number(major) + '.' + QByteArray::number(minor) + '.' +
           QByteArray::number(release) + '.' + QByteArray::number(build);
}

namespace {

// The stamp is "\x01" "WAYFOLD-FILE-VERSION=" "a.b.c.d" "\x01". This file holds the
// prefix too, as its search key, so only a complete stamp counts.
constexpr char kStampPrefix[] = "\x01WAYFOLD-FILE-VERSION=";
constexpr qsizetype kStampTail = 4 * 5 + 3 + 1; // four numbers of up to 5 digits, 3 dots, end

bool parseStamp(const QByteArray& text, FileVersion& version) {
    const QList<QByteArray> parts = text.split('.');
    if (parts.size() != 4)
        return false;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        const QByteArray& p = parts[i];
        if (p.isEmpty() || p.size() > 5 ||
            !std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        numbers[i] = p.toInt();
        if (numbers[i] > 0xFFFF)
            return false;
    }
    version = {numbers[0], numbers[1], numbers[2], numbers[3]};
    return true;
}

// Looks for a complete stamp in `data`, starting at `from`.
bool findStamp(const QByteArray& data, qsizetype from, FileVersion& version) {
    const QByteArray prefix(kStampPrefix);
    for (qsizetype at = data.indexOf(prefix, from); at >= 0; at = data.indexOf(prefix, at + 1)) {
        const QByteArray tail = data.mid(at + prefix.size(), kStampTail);
        const qsizetype end = tail.indexOf('\x01');
        if (end >= 0 && parseStamp(tail.left(end), version))
            return true;
    }
    return false;
}

} // namespace

// A Windows executable's version resource: the fixed file information begins with this
// signature, then the structure version and the file version's two 32-bit halves.
constexpr char kFixedInfoSignature[] = "\xBD\x04\xEF\xFE";
constexpr qsizetype kFixedInfoBytes = 16;

namespace {

quint32 littleEndian32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

bool findFixedInfo(const QByteArray& data, FileVersion& version) {
    const QByteArray signature(kFixedInfoSignature, 4);
    for (qsizetype at = data.indexOf(signature); at >= 0; at = data.indexOf(signature, at + 1)) {
        if (at + kFixedInfoBytes > data.size())
            return false; // the rest comes with the next block
        const quint32 high = littleEndian32(data.constData() + at + 8);
        const quint32 low = littleEndian32(data.constData() + at + 12);
        version = {int(high >> 16), int(high & 0xFFFF), int(low >> 16), int(low & 0xFFFF)};
        return true;
    }
    return false;
}

} // namespace

std::optional<FileVersion> findFileVersion(const QByteArray& path) {
    QFile file(nativePath(path));
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const bool windowsProgram = file.peek(2) == "MZ";
    // Read in blocks; each block keeps the end of the previous one so that a stamp
    // across a block boundary is still found whole. Without a version resource to look
    // for, the first stamp of the file is the answer whatever the blocks, and small ones
    // spare reading a program's megabytes into buffers of their own at its start (the
    // stamp lies a megabyte or more into the file). A Windows program keeps the
    // megabyte blocks, within which a stamp comes before a version resource.
    const qsizetype block = windowsProgram ? 1 << 20 : 64 << 10;
    const qsizetype overlap = qMax(qsizetype(sizeof kStampPrefix) + kStampTail, kFixedInfoBytes);
    QByteArray window;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(block);
        if (chunk.isEmpty())
            break;
        window = window.right(overlap) + chunk;
        FileVersion found;
        if (findStamp(window, 0, found) || (windowsProgram && findFixedInfo(window, found)))
            return found;
    }
    return std::nullopt;
}

FileVersion ReadExeVersion(const QByteArray& path) {
    return findFileVersion(path).value_or(FileVersion{});
}

QByteArray ExpandCRTags(const QByteArray& text) {
    QByteArray s = text;
    return s.replace("<CR>", "\r\n");
}

} // namespace organizer
