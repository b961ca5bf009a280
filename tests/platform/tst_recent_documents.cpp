// The desktop's recently used documents: a new list, an existing list whose other
// entries stay, a refreshed entry and a file that is not a bookmark list.
#include "platform/recent_documents.h"
#include "tests/support/wayfold_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

using namespace platform;

namespace {

// A file that cannot be opened reads as empty, so callers see a missing list as missing entries.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY returns from this helper alone: the test is marked as failed, but its caller
// runs on. The file is closed on return, before the code under test opens it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// href -> added, for every entry; also checks that the whole list parses.
QMap<QString, QString> entries(const QByteArray& xml) {
    // Besides the hrefs the map holds two keys of its own: "type" for the last mime-type met and
    // "error" for the parser's message. Entries with the same href fall together here, so
    // duplicates have to be counted in the raw text.
    QMap<QString, QString> found;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement &&
            reader.name() == QLatin1String("bookmark"))
            found.insert(reader.attributes().value(QStringLiteral("href")).toString(),
                         reader.attributes().value(QStringLiteral("added")).toString());
        // name() comes without the namespace prefix, so this matches the mime:mime-type elements.
        if (reader.isStartElement() && reader.name() == QLatin1String("mime-type"))
            found.insert(QStringLiteral("type"),
                         reader.attributes().value(QStringLiteral("type")).toString());
    }
    // Parsing stops at the first error; what was found before it stays in the map.
    if (reader.hasError())
        found.insert(QStringLiteral("error"), reader.errorString());
    return found;
}

// The first entry belongs to another program and carries metadata. The second is for the document
// the tests add, its blank written as %20, with an old added time and no metadata.
const QByteArray kOtherProgramsList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n>\n"
    "  <bookmark href=\"file:///home/u/notes.txt\" added=\"2020-01-01T00:00:00Z\" "
    "modified=\"2020-01-01T00:00:00Z\" visited=\"2020-01-01T00:00:00Z\">\n"
    "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
    "</metadata></info>\n"
    "  </bookmark>\n"
    "  <bookmark href=\"file:///srv/my%20sites.wfx\" added=\"2021-02-03T04:05:06Z\" "
    "modified=\"2021-02-03T04:05:06Z\" visited=\"2021-02-03T04:05:06Z\"/>\n"
    "</xbel>\n";

} // namespace

class RecentDocumentsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a test meets no list but the one it writes
    // itself. The folder is made because writeAll() creates just the file.
    void init() {
        QDir().mkpath(QFileInfo(recentDocumentsPath()).absolutePath());
        QFile::remove(recentDocumentsPath());
    }
    void cleanup() { QFile::remove(recentDocumentsPath()); }

    void newListIsPrivate() {
        QVERIFY(addRecentDocument({QStringLiteral("/srv/my sites.wfx"),
                                   QStringLiteral("application/x-wayfold-wfx"),
                                   QStringLiteral("Wayfold"), QStringLiteral("Wayfold -open %f")}));
        const auto found = entries(readAll(recentDocumentsPath()));
        QVERIFY2(!found.contains(QStringLiteral("error")), qPrintable(found.value("error")));
        // The document was given as a plain path; the list holds it as a file URL with the blank
        // escaped.
        QVERIFY(found.contains(QStringLiteral("file:///srv/my%20sites.wfx")));
        QCOMPARE(found.value(QStringLiteral("type")), QStringLiteral("application/x-wayfold-wfx"));
        // The mask keeps the digits for user, group and others and drops the separate owner digit.
        // Read and write for the user alone make 0x0600.
        QCOMPARE(QFile::permissions(recentDocumentsPath()) & 0x0777,
                 QFile::ReadUser | QFile::WriteUser);
    }

    void otherEntriesStayAndOursIsRefreshed() {
        writeAll(recentDocumentsPath(), kOtherProgramsList);
        const RecentDocument document{
            QStringLiteral("/srv/my sites.wfx"), QStringLiteral("application/x-wayfold-wfx"),
            QStringLiteral("Wayfold"), QStringLiteral("Wayfold -open %f")};
        QVERIFY(addRecentDocument(document));
        // The first call meets the entry from the prepared list, the second the one just
        // refreshed; neither may append another.
        QVERIFY(addRecentDocument(document));
        const QByteArray xml = readAll(recentDocumentsPath());
        const auto found = entries(xml);
        QVERIFY2(!found.contains(QStringLiteral("error")), qPrintable(found.value("error")));
        // One entry per document, first added when it was first added.
        QCOMPARE(xml.count("file:///srv/my%20sites.wfx"), 1);
        QCOMPARE(found.value(QStringLiteral("file:///srv/my%20sites.wfx")),
                 QStringLiteral("2021-02-03T04:05:06Z"));
        QCOMPARE(found.value(QStringLiteral("file:///home/u/notes.txt")),
                 QStringLiteral("2020-01-01T00:00:00Z"));
        // Looked for in the raw text, since the other program's metadata must keep its very prefix
        // and form.
        QVERIFY(xml.contains("<mime:mime-type type=\"text/plain\"/>"));
    }

    void foreignFileIsLeftAlone_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not XML") << QByteArray("<xbel><bookmark href=");
        // This one parses well, so the root element has to be looked at too.
        QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?><html></html>");
    }
    void foreignFileIsLeftAlone() {
        QFETCH(QByteArray, content);
        writeAll(recentDocumentsPath(), content);
        // Refusing is reported as a failure, and the file must keep its bytes rather than be
        // replaced by a new list.
        QVERIFY(!addRecentDocument({QStringLiteral("/a.wfx"), QStringLiteral("x/y"),
                                    QStringLiteral("W"), QStringLiteral("W %f")}));
        QCOMPARE(readAll(recentDocumentsPath()), content);
    }
};

WAYFOLD_TEST(RecentDocumentsTest)
#include "tst_recent_documents.moc"
