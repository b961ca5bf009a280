#pragma once
// A Windows profile ("ini") file held as its lines, so that every line the caller does
// not change stays exactly as it was (comments, blanks, order, unknown keys).
//
// Reads follow the Windows profile rules: section and key names are compared without
// regard to case, names and values are trimmed, a value in matching single or double
// quotes loses them, and the first matching section and key win. A line whose first
// non-blank character is ";" is a comment.
#include "platform/outcome.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace organizer {

class IniText {
public:
    IniText() = default;
    // Lines split at CR LF, LF or CR; a final line break does not add an empty line.
    static IniText fromBytes(const QByteArray& bytes);
    // Every line followed by CR LF.
    QByteArray toBytes() const;

    const QList<QByteArray>& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }
    void clear() { lines_.clear(); }

    // The value of `key` in `section`; nullopt when the section or key is missing.
    std::optional<QByteArray> value(const QByteArray& section, const QByteArray& key) const;
    QByteArray value(const QByteArray& section, const QByteArray& key,
                     const QByteArray& fallback) const;

    // Writes `key`=`value` into `section` the way the Windows profile writer does: the
    // first line of that key in the first such section is replaced (the stored spelling
    // of the key stays), a missing key is added after the section's last entry, and a
    // missing section is added at the end.
    void writeValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

    // Replaces the first line of the file, in any section, that holds `key` as a whole
    // name (the key, optional blanks, "="; any case, leading blanks ignored) by
    // key + "=" + value. A missing key is not added. True when a line was replaced.
    bool replaceKeyLine(const QByteArray& key, const QByteArray& value);

    // A line's parts: section header name, or key and value of a key line.
    static std::optional<QByteArray> sectionName(const QByteArray& line);
    static std::optional<QPair<QByteArray, QByteArray>> keyValue(const QByteArray& line);

private:
    // Index of the first header line of `section`, -1 when missing.
    int findSection(const QByteArray& section) const;
    // Index of the key's line inside the section that starts at `header`, -1 when missing.
    int findKey(int header, const QByteArray& key) const;

    QList<QByteArray> lines_;
};

// Reads a file. A failure's reason is the message to show ("Cannot open file ...").
platform::Outcome<IniText> readIniFile(const QString& path);
// Writes the bytes as the whole file, replacing it only when all of them are on disk
// (a failure leaves the old file as it was). With `privateFile` the file is readable
// and writable by its owner only. A failure's reason is the message to show
// (cannotCreateFileText), its code the system's errno value.
platform::Outcome<> writeTextFile(const QString& path, const QByteArray& bytes, bool privateFile);
// "Cannot create file "<path>". <reason>.", the message of a file that was not written.
QString cannotCreateFileText(const QString& path, const QString& reason);

} // namespace organizer
