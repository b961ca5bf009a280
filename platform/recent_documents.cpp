/*
 * Keeps the desktop's recent-documents list up to date by rewriting its XML as a whole.
 * addRecentDocument reads the file, edited makes the new text in memory, and only a non-empty
 * result is written back. An existing list is streamed token by token from reader to writer: the
 * document's old entry is dropped and a fresh one goes in just before the root's end tag, so the
 * latest document comes last. The document is recognised by its encoded file URI, which must match
 * an entry's href exactly.
 */
#include "platform/recent_documents.h"

#include "platform/desktop_integration.h"
#include "platform/regular_file.h"
#include "platform/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>

namespace platform {

namespace {

const QString kBookmarkNs =
    QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// The times of one entry, as text. Both begin as the current time; for a document already listed,
// edited puts the old entry's time into `added`.
struct Stamp {
    QString now;
    QString added;
};

void writeBookmark(QXmlStreamWriter& writer, const RecentDocument& document, const QString& uri,
                   const Stamp& stamp, bool declarePrefixes) {
    writer.writeStartElement(QStringLiteral("bookmark"));
    if (declarePrefixes) {
        writer.writeAttribute(QStringLiteral("xmlns:bookmark"), kBookmarkNs);
        writer.writeAttribute(QStringLiteral("xmlns:mime"), kMimeNs);
    }
    writer.writeAttribute(QStringLiteral("href"), uri);
    writer.writeAttribute(QStringLiteral("added"), stamp.added);
    writer.writeAttribute(QStringLiteral("modified"), stamp.now);
    writer.writeAttribute(QStringLiteral("visited"), stamp.now);
    writer.writeStartElement(QStringLiteral("info"));
    writer.writeStartElement(QStringLiteral("metadata"));
    writer.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    // An empty element still takes attributes until the next element is written, so the `type`
    // that follows belongs to mime:mime-type and not to metadata.
    writer.writeEmptyElement(QStringLiteral("mime:mime-type"));
    writer.writeAttribute(QStringLiteral("type"), document.mimeType);
    writer.writeStartElement(QStringLiteral("bookmark:applications"));
    writer.writeEmptyElement(QStringLiteral("bookmark:application"));
    writer.writeAttribute(QStringLiteral("name"), document.applicationName);
    writer.writeAttribute(QStringLiteral("exec"), document.exec);
    writer.writeAttribute(QStringLiteral("modified"), stamp.now);
    writer.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    writer.writeEndElement(); // bookmark:applications
    writer.writeEndElement(); // metadata
    writer.writeEndElement(); // info
    writer.writeEndElement(); // bookmark
}

// Whether the root element declares both prefixes that the entry uses.
bool declaresPrefixes(const QXmlStreamReader& reader) {
    // The entry's names are written with fixed prefixes, so a prefix counts only when it is bound
    // to the expected namespace; otherwise the entry declares both itself.
    bool bookmark = false, mime = false;
    for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations()) {
        bookmark = bookmark ||
                   (ns.prefix() == QLatin1String("bookmark") && ns.namespaceUri() == kBookmarkNs);
        mime = mime || (ns.prefix() == QLatin1String("mime") && ns.namespaceUri() == kMimeNs);
    }
    return bookmark && mime;
}

// The list with the document's entry replaced or added; empty when `old` is not a
// bookmark list.
QByteArray edited(const QByteArray& old, const RecentDocument& document, const QString& uri,
                  Stamp stamp) {
    QByteArray out;
    QXmlStreamWriter writer(&out);
    if (old.trimmed().isEmpty()) {
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("xbel"));
        writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
        writer.writeNamespace(kBookmarkNs, QStringLiteral("bookmark"));
        writer.writeNamespace(kMimeNs, QStringLiteral("mime"));
        writeBookmark(writer, document, uri, stamp, false);
        writer.writeEndElement();
        writer.writeEndDocument();
        return out;
    }
    // First pass: the time the document was first added.
    for (QXmlStreamReader reader(old); !reader.atEnd();) {
        // Malformed XML also ends this loop, since atEnd() is true after an error; the second pass
        // then meets the same error and returns empty.
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("bookmark") &&
            reader.attributes().value(QStringLiteral("href")) == uri) {
            const QString added = reader.attributes().value(QStringLiteral("added")).toString();
            if (!added.isEmpty())
                stamp.added = added;
            break;
        }
    }
    QXmlStreamReader reader(old);
    // Open elements copied so far: 0 before the root, 1 directly inside it. Only at 1 is a
    // bookmark compared, so deeper ones are copied unchanged.
    int depth = 0;
    int skipping = 0; // nesting inside the document's old entry
    bool prefixesDeclared = false;
    bool written = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return {};
        if (skipping > 0) {
            if (reader.isStartElement())
                ++skipping;
            else if (reader.isEndElement())
                --skipping;
            continue;
        }
        if (reader.isStartElement()) {
            if (depth == 0) {
                if (reader.name() != QLatin1String("xbel"))
                    return {};
                prefixesDeclared = declaresPrefixes(reader);
            } else if (depth == 1 && reader.name() == QLatin1String("bookmark") &&
                       reader.attributes().value(QStringLiteral("href")) == uri) {
                // Counts the bookmark itself: its info child raises this to 2, and the bookmark's
                // own end tag brings it back to 0. That tag is swallowed too, so `depth` stays the
                // same throughout.
                skipping = 1;
                continue;
            }
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
            // The root's end tag has been read but not yet copied, so the entry still lands inside
            // the root.
            if (depth == 0) {
                writeBookmark(writer, document, uri, stamp, !prefixesDeclared);
                written = true;
            }
        }
        writer.writeCurrentToken(reader);
    }
    return written ? out : QByteArray();
}

} // namespace

QString recentDocumentsPath() {
    return desktopDataHome() + QStringLiteral("/recently-used.xbel");
}

Outcome<> addRecentDocument(const RecentDocument& document) {
    const QString path = recentDocumentsPath();
    const RegularFileRead current = readRegularFile(path);
    // A missing file is an empty list. Any other read failure stops here, as going on would
    // replace a list that could not be read.
    if (!current.ok() && current.code() != ENOENT)
        return current.failure();
    const QByteArray old = current.valueOr({});
    const QString uri =
        QString::fromLatin1(QUrl::fromLocalFile(document.path).toEncoded(QUrl::FullyEncoded));
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    const QByteArray text = edited(old, document, uri, Stamp{now, now});
    // Malformed XML or another root element gives empty text; returning here leaves the file as it
    // was.
    if (text.isEmpty())
        return fail(QStringLiteral("%1 is not a list of recent documents").arg(path), path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("Cannot create the folder of %1.").arg(path), path);
    // A new list is the user's own; an existing one keeps its permissions.
    return writeFileSafely(path, text,
                           current.ok() ? SafeFileMode::KeepMode : SafeFileMode::Private);
}

} // namespace platform
