/*
 * Keeps the count of connected clients, judges a client's answer to its challenge and builds the
 * texts for the status lines and the cursor decoder. The counter maps each known client to a flag
 * that turns true once it is counted off, so an error followed by a disconnection lowers the count
 * once. ChallengeAnswer gathers bytes over successive feed() calls until the answer is complete,
 * and its verdict then stays.
 */
#include "testterm/core/links/server_rules.h"

#include "testterm/core/panes/terminal.h"
#include "testterm/core/send/byte_text.h"

#include <QLocale>
#include <QRegularExpression>

namespace kestrum {

void ClientCounter::connected(ClientId client) {
    // A repeated connect of a client still counted changes nothing; one already counted off is
    // counted again.
    if (countedOff_.contains(client) && !countedOff_.value(client))
        return;
    countedOff_.insert(client, false);
    ++count_;
}

bool ClientCounter::countOff(ClientId client) {
    auto it = countedOff_.find(client);
    if (it == countedOff_.end() || it.value())
        return false;
    // The entry stays, marked, so that disconnected() can tell that the count was already lowered.
    it.value() = true;
    --count_;
    return true;
}

bool ClientCounter::disconnected(ClientId client) {
    auto it = countedOff_.find(client);
    if (it == countedOff_.end())
        return false;
    const bool counted = !it.value();
    countedOff_.erase(it);
    if (counted)
        --count_;
    return counted;
}

void ClientCounter::closeAll() {
    countedOff_.clear();
    count_ = 0;
}

Challenge issueChallenge(const AuthKey& key) {
    Challenge challenge;
    challenge.text = makeChallenge(randomChallengeData());
    // Without a computed answer the expected text is empty, which no complete answer can equal.
    challenge.expectedAnswer = answerAuthCode(QByteArrayView(challenge.text), key).valueOr({});
    return challenge;
}

ChallengeAnswer::Outcome ChallengeAnswer::feed(QByteArrayView bytes) {
    Outcome outcome{verdict_, {}, {}};
    if (verdict_ == Verdict::Refused)
        return outcome;
    if (verdict_ == Verdict::Authorized) {
        outcome.data = bytes.toByteArray();
        return outcome;
    }
    // Takes only what the answer still lacks: with 10 bytes collected and 5 arriving, 2 complete a
    // 12-byte answer and 3 are left over.
    const qsizetype take = qMin(bytes.size(), kAuthCodeLength - collected_.size());
    outcome.answerPart = bytes.first(take).toByteArray();
    collected_ += outcome.answerPart;
    if (collected_.size() == kAuthCodeLength) {
        verdict_ = collected_ == expected_ ? Verdict::Authorized : Verdict::Refused;
        // The left-over bytes are passed on only after a right answer; after a wrong one they are
        // dropped.
        if (verdict_ == Verdict::Authorized)
            outcome.data = bytes.sliced(take).toByteArray();
    }
    outcome.verdict = verdict_;
    return outcome;
}

QString longTimeText(const QTime& time) {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Windows' long time format has no time zone; drop Qt's "t" and the blank before it.
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return QLocale::system().toString(time, format.trimmed());
}

QString serverStatusLine(const QTime& time, const QString& address, ServerEvent event) {
    QString text = longTimeText(time) + QStringLiteral(":  ");
    switch (event) {
    case ServerEvent::ClientConnected:
        return text + address + QStringLiteral(" Client connected");
    case ServerEvent::ClientClosedConnection:
        return text + address + QStringLiteral(" Client closed connection");
    case ServerEvent::ClientError:
        return text + address + QStringLiteral(" Client error");
    case ServerEvent::AllClosed:
        return text + QStringLiteral("All connections closed");
    }
    return text;
}

TColor serverStatusColor(ServerEvent event) {
    return event == ServerEvent::ClientError ? pane_colors::kRed : pane_colors::kGreen;
}

std::optional<uint8_t> byteBeforeCaret(const QString& text, int caret) {
    if (caret <= 0 || caret > text.size())
        return std::nullopt;
    // The caret stands between characters, so caret 1 means the character at index 0.
    const QChar c = text[caret - 1];
    if (c == QChar::ParagraphSeparator || c == u'\n')
        return uint8_t(13);
    return uint8_t(byteFromChar(c.unicode()));
}

QString decoderHex(uint8_t byte) {
    // Padded to two digits, so 10 reads "0A".
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QString decoderDecimal(uint8_t byte) {
    return QString::number(byte);
}

} // namespace kestrum
