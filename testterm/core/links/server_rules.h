#pragma once
// Rules of the TCP server tab that need no socket: the clients count with each client's
// "counted off" flag, the authorization challenge and the answer collected from a client,
// the status lines and the cursor decoder.
#include "testterm/core/panes/terminal_view.h"
#include "testterm/core/send/auth_code.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QTime>

#include <optional>

namespace kestrum {

// The number of connected clients. A client is counted when it connects and counted off
// exactly once: by an error report or by its disconnection, whichever comes first. After
// closeAll() the clients are forgotten, so a late disconnection of one of them changes
// nothing and the count never goes below 0.
class ClientCounter {
public:
    using ClientId = quintptr;

    int count() const { return count_; }
    void connected(ClientId client);
    // An error report: counts the client off now; false when it was already counted off
    // or is unknown.
    bool countOff(ClientId client);
    // The client's disconnection: counts it off unless done before, and forgets it.
    // False when nothing changed.
    bool disconnected(ClientId client);
    void closeAll();
    bool isKnown(ClientId client) const { return countedOff_.contains(client); }

private:
    QHash<ClientId, bool> countedOff_;
    int count_ = 0;
};

// A challenge and the answer that the client must give to it.
struct Challenge {
    QByteArray text;           // the 12 characters sent to the client
    QByteArray expectedAnswer; // the 12 characters the client must send back
};
// A fresh challenge (from the generator seeded once) and its answer under `key`.
Challenge issueChallenge(const AuthKey& key);

// What a challenged client sent: its first 12 bytes are its answer, however they are
// split over reads; the bytes after them are ordinary data once the answer was right.
class ChallengeAnswer {
public:
    enum class Verdict { Pending, Authorized, Refused };
    explicit ChallengeAnswer(QByteArray expected) : expected_(std::move(expected)) {}

    struct Outcome {
        Verdict verdict;
        QByteArray answerPart; // bytes of this read that belong to the answer
        QByteArray data;       // bytes after a right answer
    };
    Outcome feed(QByteArrayView bytes);
    Verdict verdict() const { return verdict_; }
    const QByteArray& collected() const { return collected_; }

private:
    QByteArray expected_;
    QByteArray collected_;
    Verdict verdict_ = Verdict::Pending;
};

// How long a challenged client may take to answer before the server closes it.
inline constexpr int kChallengeAnswerTimeoutMs = 30000;

// The status window's lines.
enum class ServerEvent { ClientConnected, ClientClosedConnection, ClientError, AllClosed };
// Time in the long time format, ":  ", then the address and the event's text, or
// "All connections closed".
QString serverStatusLine(const QTime& time, const QString& address, ServerEvent event);
TColor serverStatusColor(ServerEvent event);
// The system's long time format without a time zone.
QString longTimeText(const QTime& time);

// The cursor decoder: the byte of the character just before `caret` in `text`; nothing
// when the caret is at the start (or outside the text). A paragraph end reads as CR.
std::optional<uint8_t> byteBeforeCaret(const QString& text, int caret);
// "E9" and "233" for 0xE9.
QString decoderHex(uint8_t byte);
QString decoderDecimal(uint8_t byte);

} // namespace kestrum
