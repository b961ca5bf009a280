// The outcome of an operation that can fail: a success holds its value and no failure
// text, a failure holds why and never reads as a success.
#include "platform/outcome.h"
#include "tests/support/wayfold_test.h"

#include <QByteArray>
#include <QStringList>

#include <cerrno>

using platform::Outcome;

namespace {

Outcome<QByteArray> readSome(bool works) {
    if (!works)
        return platform::fail(QStringLiteral("No such file or directory"), QStringLiteral("a.ini"),
                              ENOENT);
    return QByteArray("bytes");
}

Outcome<> writeSome(bool works) {
    if (!works)
        return platform::fail(QStringLiteral("disk full"), QStringLiteral("ProxyPort"));
    return {};
}

} // namespace

class OutcomeTest : public QObject {
    Q_OBJECT

private slots:
    void successHoldsTheValueAndNoFailure() {
        const Outcome<QByteArray> read = readSome(true);
        QVERIFY(read.ok());
        QVERIFY(bool(read));
        QCOMPARE(read.value(), QByteArray("bytes"));
        QCOMPARE(*read, QByteArray("bytes"));
        QCOMPARE(read->size(), 5);
        QCOMPARE(read.valueOr("other"), QByteArray("bytes"));
        QVERIFY(read.error().isEmpty());
        QVERIFY(read.subject().isEmpty());
        QCOMPARE(read.code(), 0);

        const Outcome<> written = writeSome(true);
        QVERIFY(written.ok());
        QVERIFY(written.error().isEmpty());
        // A default outcome is a success, and one of a value type holds its default.
        QVERIFY(Outcome<>().ok());
        QVERIFY(Outcome<QStringList>().ok());
        QVERIFY(Outcome<QStringList>()->isEmpty());
    }

    // A failure keeps the reason, what it is about and the number, even an empty reason.
    void failureSaysWhyAndNeverReadsAsSuccess() {
        const Outcome<QByteArray> read = readSome(false);
        QVERIFY(!read.ok());
        QVERIFY(!bool(read));
        QCOMPARE(read.error(), QStringLiteral("No such file or directory"));
        QCOMPARE(read.subject(), QStringLiteral("a.ini"));
        QCOMPARE(read.code(), ENOENT);
        QCOMPARE(read.valueOr("fallback"), QByteArray("fallback"));

        const Outcome<> written = writeSome(false);
        QVERIFY(!written.ok());
        QCOMPARE(written.error(), QStringLiteral("disk full"));
        QCOMPARE(written.subject(), QStringLiteral("ProxyPort"));

        const Outcome<> silent = platform::fail({});
        QVERIFY(!silent.ok());
        QVERIFY(silent.error().isEmpty());

        // A failure passes on unchanged to an outcome of another type.
        const Outcome<int> passed = read.failure();
        QVERIFY(!passed.ok());
        QCOMPARE(passed.error(), read.error());
        QCOMPARE(passed.code(), ENOENT);
    }
};

WAYFOLD_TEST(OutcomeTest)
#include "tst_outcome.moc"
