#include "testterm/core/panes/terminal.h"

#include "platform/log_file.h"

#include <QFileDevice>

#include "testterm/core/send/byte_text.h"
#include "testterm/core/send/control_names.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kestrum {

namespace {

constexpr unsigned char kByteIAC = 255;
constexpr int kClassCount = 11;
constexpr int kStateCount = 5;

using State = TTerminal::WindowState;

// What the display machine does with one byte in one state.
enum class Action : std::uint8_t {
    AppendText,          // the byte joins the pending text
    ShowSpecialChar,     // a control character in the special-character form
    ShowNop,             // IAC NOP
    ShowAyt,             // IAC AYT
    CollectNvt,          // a byte of a subnegotiation or option sequence
    EndNvt,              // the sequence is complete: shown and handed on
    StrayIacThenText,    // IAC before an ordinary byte: IAC as an error, the byte as text
    StartCommand,        // IAC: waits for the command byte, with the time-out
    StartSequence,       // IAC SB or a negotiation verb: collection starts
    StraySE,             // IAC SE outside a subnegotiation
    StrayIacThenSpecial, // IAC before a control character
    NewLine,
    Erase,
    Bell,
    StrayIacThenNewLine,
    StrayIacThenErase,
    StrayIacThenBell,
};

// Row = byte class, column = window state (Text, Command, Subnegotiation,
// SubnegotiationIAC, Option).
constexpr State kNextState[kClassCount][kStateCount] = {
    // clang-format off
    {State::Text, State::Text,           State::Subnegotiation, State::Text,              State::Text}, // SE
    {State::Text, State::Text,           State::Subnegotiation, State::Subnegotiation,    State::Text}, // printable
    {State::Text, State::Subnegotiation, State::Subnegotiation, State::Subnegotiation,    State::Text}, // SB
    {State::Text, State::Text,           State::Subnegotiation, State::Subnegotiation,    State::Text}, // NOP
    {State::Text, State::Text,           State::Subnegotiation, State::Subnegotiation,    State::Text}, // AYT
    {State::Text, State::Text,           State::Subnegotiation, State::Subnegotiation,    State::Text}, // control
    {State::Command, State::Text,        State::SubnegotiationIAC, State::SubnegotiationIAC, State::Text}, // IAC
    {State::Text, State::Text,           State::Subnegotiation, State::Subnegotiation,    State::Text}, // new line
    {State::Text, State::Text,           State::Subnegotiation, State::Subnegotiation,    State::Text}, // erase
    {State::Text, State::Text,           State::Subnegotiation, State::Subnegotiation,    State::Text}, // bell
    {State::Text, State::Option,         State::Subnegotiation, State::Subnegotiation,    State::Text}, // negotiation
    // clang-format on
};

constexpr Action kAction[kClassCount][kStateCount] = {
    // clang-format off
    {Action::AppendText, Action::StraySE, Action::CollectNvt, Action::EndNvt, Action::EndNvt},                 // SE
    {Action::AppendText, Action::StrayIacThenText, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},    // printable
    {Action::AppendText, Action::StartSequence, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},       // SB
    {Action::AppendText, Action::ShowNop, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},             // NOP
    {Action::AppendText, Action::ShowAyt, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},             // AYT
    {Action::ShowSpecialChar, Action::StrayIacThenSpecial, Action::CollectNvt, Action::CollectNvt, Action::EndNvt}, // control
    {Action::StartCommand, Action::AppendText, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},        // IAC
    {Action::NewLine, Action::StrayIacThenNewLine, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},    // new line
    {Action::Erase, Action::StrayIacThenErase, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},        // erase
    {Action::Bell, Action::StrayIacThenBell, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},          // bell
    {Action::AppendText, Action::StartSequence, Action::CollectNvt, Action::CollectNvt, Action::EndNvt},       // negotiation
    // clang-format on
};

const QString kLineBreak = QStringLiteral("\r\n");

constexpr char kHexDigits[] = "0123456789ABCDEF";

// "{" + two upper-case hex digits + "}" for each byte, appended to `out`.
void appendHexCodes(QString& out, QByteArrayView bytes) {
    const qsizetype at = out.size();
    out.resize(at + bytes.size() * 4);
    QChar* o = out.data() + at;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *o++ = QLatin1Char('{');
        *o++ = QLatin1Char(kHexDigits[b >> 4]);
        *o++ = QLatin1Char(kHexDigits[b & 0x0F]);
        *o++ = QLatin1Char('}');
    }
}

QString hexCode(unsigned char b) {
    QString text;
    const char byte = static_cast<char>(b);
    appendHexCodes(text, QByteArrayView(&byte, 1));
    return text;
}

// "NVT:" followed by each byte as a blank and two upper-case hex digits.
QString nvtHexBody(const QByteArray& bytes) {
    QString body = QStringLiteral("NVT:");
    body.reserve(4 + bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        body += QLatin1Char(' ');
        body += QLatin1Char(kHexDigits[b >> 4]);
        body += QLatin1Char(kHexDigits[b & 0x0F]);
    }
    return body;
}

} // namespace

const QString TTerminal::kTrimmedLine =
    QStringLiteral("The oldest data was removed. Continue...\r\n");

TTerminal::TTerminal(const TTerminalConfig& config)
    : Prefix(config.Prefix),
      SentColor(config.ReceivedWindow == config.SentWindow ? pane_colors::kMagenta
                                                           : pane_colors::kBlack),
      LocalEchoEnable(!config.localEchoItem), config_(config) {
    received_.view = config.ReceivedWindow;
    received_.timerProc = config.receivedTimerProc;
    sent_.view = config.SentWindow;
    sent_.timerProc = config.sentTimerProc;
    applyWordWrap();
    if (sent_.view)
        sent_.view->setKeyHandler([this](char32_t k) { KeyPressSend(k); });
}

TTerminal::~TTerminal() {
    stopTimer(received_);
    stopTimer(sent_);
    if (sent_.view)
        sent_.view->setKeyHandler({});
    if (LogHandle)
        LogHandle->close();
}

TTerminal::ByteClass TTerminal::classOf(unsigned char b) const {
    switch (b) {
    case 8:
        return static_cast<ByteClass>(BackspaceClass);
    case 7:
        return static_cast<ByteClass>(BellClass);
    case 13:
        return static_cast<ByteClass>(CRClass);
    case 10:
        return static_cast<ByteClass>(LFClass);
    case 240:
        return kSE;
    case 241:
        return kNOP;
    case 246:
        return kAYT;
    case 250:
        return kSB;
    case 251:
    case 252:
    case 253:
    case 254:
        return kNegotiation;
    case 255:
        return static_cast<ByteClass>(IACClass);
    default:
        return b < 32 ? kControl : kPrintable;
    }
}

void TTerminal::ShowReceived(QByteArrayView bytes) {
    if (LogEnable && LogHandle) {
        const qint64 written = LogHandle->write(bytes.data(), bytes.size());
        if (written > 0)
            LogBytes += written;
        LogChanged = true;
        if (written != bytes.size())
            logWriteFailed();
    }
    if (!HideReceived)
        ProcessBytes(received_, bytes, ReceivedColor, ReceivedNVTColor);
}

void TTerminal::flushLog() {
    auto* file = qobject_cast<QFileDevice*>(LogHandle.get());
    if (LogEnable && file && !file->flush())
        logWriteFailed();
}

QString TTerminal::closeLog() {
    if (!LogHandle) {
        LogEnable = false;
        return {};
    }
    QString reason;
    if (auto* file = qobject_cast<QFileDevice*>(LogHandle.get()); file && !file->flush())
        reason = file->errorString();
    if (auto* log = dynamic_cast<platform::LogFile*>(LogHandle.get())) {
        if (!log->closeFile() && reason.isEmpty())
            reason = log->errorString();
    } else {
        LogHandle->close();
    }
    LogHandle.reset();
    LogEnable = false;
    if (!reason.isEmpty())
        reportLogStopped(reason);
    return reason;
}

// The file takes no more: logging stops (the count stays at what the file holds) and the
// pane says so, so that a short log is never taken for a complete one.
void TTerminal::logWriteFailed() {
    QString reason = LogHandle->errorString();
    if (auto* log = dynamic_cast<platform::LogFile*>(LogHandle.get()))
        log->closeFile();
    else
        LogHandle->close();
    LogHandle.reset();
    LogEnable = false;
    reportLogStopped(reason);
}

void TTerminal::reportLogStopped(const QString& reason) {
    HideReceived = false;
    if (config_.logIndicator)
        config_.logIndicator->showLogging(false);
    AddErrorLine(QStringLiteral("Log file write error (") + reason +
                 QStringLiteral("): logging stopped"));
    if (onLogStopped)
        onLogStopped();
}

void TTerminal::ShowSent(QByteArrayView bytes) {
    ProcessBytes(sent_, bytes, SentColor, SentNVTColor);
}

void TTerminal::appendPlainSent(QByteArrayView bytes) {
    insert(sent_.view, textFromBytes(bytes), SentColor);
}

void TTerminal::AddMessageLine(const QString& text) {
    AddLine(text, MessageColor);
}

void TTerminal::AddErrorLine(const QString& text) {
    AddLine(text, ErrorColor);
}

void TTerminal::ReceivedTimeout() {
    NVTTimeout(received_);
}

void TTerminal::SentTimeout() {
    NVTTimeout(sent_);
}

void TTerminal::appendBytes(PendingText& pending, QByteArrayView bytes) const {
    if (HexEnable)
        appendHexCodes(pending.text, bytes);
    else
        appendTextFromBytes(pending.text, bytes);
}

bool TTerminal::showsSpecialChar(unsigned char b) const {
    return b < 32 && Mode < kTextMode;
}

void TTerminal::ProcessBytes(Window& w, QByteArrayView bytes, TColor textColor, TColor nvtColor) {
    if (!w.view)
        return;
    ViewBatch batch(w.view);
    PendingText pending;
    pending.text.reserve(bytes.size() + 16);
    // Which bytes join the pending text as they are in text state (their action there
    // is AppendText and the state stays), so that runs of them are copied at once.
    bool plainInText[256];
    for (int b = 0; b < 256; ++b) {
        const ByteClass cls = classOf(static_cast<unsigned char>(b));
        plainInText[b] = cls < kClassCount &&
                         kAction[cls][static_cast<int>(State::Text)] == Action::AppendText &&
                         kNextState[cls][static_cast<int>(State::Text)] == State::Text;
    }
    const qsizetype size = bytes.size();
    const UnshownText unshown = findUnshownText(w, bytes, plainInText);
    for (qsizetype i = 0; i < size; ++i) {
        if (i >= unshown.from && i < unshown.to && w.state == State::Text) {
            // What the window holds now and this text up to `to` would be trimmed away by
            // the text that follows: it is never made.
            pending.text.resize(0);
            pending.settled = 0;
            i = unshown.to - 1;
            continue;
        }
        if (w.state == State::Text && plainInText[static_cast<unsigned char>(bytes[i])]) {
            qsizetype end = i + 1;
            while (end < size && plainInText[static_cast<unsigned char>(bytes[end])])
                ++end;
            appendBytes(pending, bytes.sliced(i, end - i));
            i = end - 1;
            continue;
        }
        const char c = bytes[i];
        const auto b = static_cast<unsigned char>(c);
        const ByteClass cls = classOf(b);
        if (cls >= kClassCount || static_cast<int>(w.state) >= kStateCount)
            continue; // unreachable with the class fields the options set
        const State oldState = w.state;
        switch (kAction[cls][static_cast<int>(oldState)]) {
        case Action::AppendText:
            appendBytes(pending, QByteArrayView(&c, 1));
            break;
        case Action::ShowSpecialChar:
            if (showsSpecialChar(b)) {
                FlushText(w, pending, textColor);
                ShowSpecialChar(w, b);
            } else {
                pending.settle(); // shows nothing, but ends the bytes a backspace takes back
            }
            break;
        case Action::ShowNop:
            FlushText(w, pending, textColor);
            ShowNVT(w, QStringLiteral("NVT: NOP"), nvtColor);
            break;
        case Action::ShowAyt:
            FlushText(w, pending, textColor);
            ShowNVT(w, QStringLiteral("NVT: AYT"), nvtColor);
            break;
        case Action::CollectNvt:
            w.nvt.append(c);
            if (w.nvt.size() >= NVTMaxLength) {
                stopTimer(w);
                FlushText(w, pending, textColor);
                ShowNVT(w, nvtHexBody(w.nvt), ErrorColor);
                w.nvt.clear();
                w.state = State::Text;
                continue;
            }
            break;
        case Action::EndNvt: {
            stopTimer(w);
            FlushText(w, pending, textColor);
            w.nvt.append(c);
            ShowNVT(w, nvtHexBody(w.nvt), nvtColor);
            if (config_.OnNVTCommand) {
                // The command is complete, so the window is back in text state before the
                // callback, which may show or send data on this pane (a copy is lent).
                w.state = State::Text;
                const QByteArray command = w.nvt;
                config_.OnNVTCommand(command);
                continue;
            }
            break;
        }
        case Action::StrayIacThenText:
            FlushText(w, pending, textColor);
            ShowByte(w, kByteIAC, true, ErrorColor);
            appendBytes(pending, QByteArrayView(&c, 1));
            break;
        case Action::StartCommand:
            startTimer(w);
            break;
        case Action::StartSequence:
            w.nvt = QByteArray(1, static_cast<char>(kByteIAC));
            w.nvt.append(c);
            break;
        case Action::StraySE:
            FlushText(w, pending, textColor);
            ShowNVT(w, nvtHexBody(QByteArray("\xFF\xF0", 2)), ErrorColor);
            break;
        case Action::StrayIacThenSpecial:
            FlushText(w, pending, textColor);
            ShowByte(w, kByteIAC, true, ErrorColor);
            ShowSpecialChar(w, b);
            break;
        case Action::NewLine:
            // The line break joins the text in the same colour: a stream of lines reaches
            // the window in one piece.
            pending.text += kLineBreak;
            pending.settle();
            break;
        case Action::Erase:
            backspace(w, pending, textColor, nvtColor);
            break;
        case Action::Bell:
            FlushText(w, pending, textColor);
            w.view->beep();
            break;
        case Action::StrayIacThenNewLine:
            FlushText(w, pending, textColor);
            ShowByte(w, kByteIAC, true, ErrorColor);
            insert(w.view, kLineBreak, textColor);
            break;
        case Action::StrayIacThenErase:
            FlushText(w, pending, textColor);
            ShowByte(w, kByteIAC, true, ErrorColor);
            break;
        case Action::StrayIacThenBell:
            FlushText(w, pending, textColor);
            ShowByte(w, kByteIAC, true, ErrorColor);
            w.view->beep();
            break;
        }
        if (w.timerProc && w.timer && cls != kSB && oldState == State::Command)
            stopTimer(w);
        w.state = kNextState[cls][static_cast<int>(oldState)];
    }
    FlushText(w, pending, textColor);
}

TTerminal::UnshownText TTerminal::findUnshownText(const Window& w, QByteArrayView bytes,
                                                  const bool plainInText[256]) const {
    const qsizetype size = bytes.size();
    // Only the received window is trimmed; the sent window keeps all it is given.
    if (&w != &received_ || w.view != received_.view || trimming_)
        return {size, size};
    // The trim after an insertion of more than 1.5 times the limit keeps the insertion's
    // last characters (limit minus the trimmed line) whatever came before; twice the limit
    // leaves room to spare.
    const std::int64_t limit = std::max<std::int64_t>(WindowMaxLength, 1) * 1000;
    const std::int64_t keep = 2 * limit + kTrimmedLine.size();
    if (size <= keep / 4)
        return {size, size}; // even hex codes of every byte would not pass it
    // Bytes whose only effect in text state is on the pending text: text, line breaks and
    // control characters that show nothing. Counted in the characters they make.
    std::uint8_t chars[256];
    const int textChars = HexEnable ? 4 : 1;
    char others[256]; // the bytes with other effects
    int otherCount = 0;
    for (int b = 0; b < 256; ++b) {
        const ByteClass cls = classOf(static_cast<unsigned char>(b));
        chars[b] = 0xFF;
        if (plainInText[b])
            chars[b] = static_cast<std::uint8_t>(textChars);
        else if (cls == kNewLine)
            chars[b] = 2;
        else if (cls == kControl && !showsSpecialChar(static_cast<unsigned char>(b)))
            chars[b] = 0;
        if (chars[b] == 0xFF)
            others[otherCount++] = static_cast<char>(b);
    }
    // From the end back: the point from which at least `keep` characters follow, then the
    // first byte of the run of such bytes that reaches the end.
    std::int64_t made = 0;
    qsizetype i = size;
    while (i > 0 && made < keep) {
        const std::uint8_t n = chars[static_cast<unsigned char>(bytes[i - 1])];
        if (n == 0xFF)
            return {size, size};
        made += n;
        --i;
    }
    if (made < keep)
        return {size, size};
    const qsizetype to = i;
    if (otherCount <= 4) {
        // Text Mode has few of them (IAC, backspace, bell): a search for each is far
        // quicker than a look at every byte.
        qsizetype from = 0;
        for (int k = 0; k < otherCount; ++k)
            if (const void* last = ::memrchr(bytes.data() + from, others[k], size_t(to - from)))
                from = static_cast<const char*>(last) - bytes.data() + 1;
        return {from, to};
    }
    while (i > 0 && chars[static_cast<unsigned char>(bytes[i - 1])] != 0xFF)
        --i;
    return {i, to};
}

void TTerminal::backspace(Window& w, PendingText& pending, TColor textColor, TColor nvtColor) {
    QString& text = pending.text;
    if (text.size() > pending.settled) {
        text.chop(1); // a byte not yet settled
        return;
    }
    if (!text.isEmpty()) {
        // Settled text is the window's end to be: the window's rules apply to it.
        if (text.endsWith(u'}') && (textColor == ErrorColor || textColor == nvtColor))
            return;
        if (text.endsWith(kLineBreak)) {
            if (DeleteEOLEnable)
                text.chop(2);
        } else {
            text.chop(1);
        }
        pending.settled = std::min(pending.settled, text.size());
        return;
    }
    TerminalView* view = w.view;
    if (view->length() == 0)
        return;
    const TColor last = view->lastCharColor();
    if (view->lastChars(1) == QLatin1String("}") && (last == ErrorColor || last == nvtColor)) {
        view->moveCaretToEnd(); // an error marker or NVT code stays
    } else if (view->lastChars(2) == kLineBreak) {
        if (DeleteEOLEnable)
            view->removeLast(2);
        else
            view->moveCaretToEnd();
    } else {
        view->removeLast(1);
    }
}

void TTerminal::FlushText(Window& w, PendingText& pending, TColor color) {
    if (pending.text.isEmpty())
        return;
    insert(w.view, pending.text, color);
    pending.text.resize(0);
    pending.settled = 0;
}

void TTerminal::ShowSpecialChar(Window& w, unsigned char b) {
    if (b >= 32)
        return;
    QString text;
    switch (Mode) {
    case kAsciiNames:
        text =
            QLatin1Char('#') + QString::fromLatin1(kControlNames[b].data(),
                                                   static_cast<qsizetype>(kControlNames[b].size()));
        break;
    case kDots:
        text = QStringLiteral(".");
        break;
    case kHexadecimal:
        text = hexCode(b);
        break;
    case kDecimal:
        text = QLatin1Char('{') + QString::number(b) + QLatin1Char('}');
        break;
    default:
        return; // Text Mode shows nothing
    }
    insert(w.view, text, SpecialCharColor);
}

void TTerminal::ShowByte(Window& w, unsigned char b, bool hex, TColor color) {
    const char byte = static_cast<char>(b);
    insert(w.view, hex ? hexCode(b) : textFromBytes(QByteArrayView(&byte, 1)), color);
}

void TTerminal::ShowNVT(Window& w, const QString& body, TColor color) {
    TerminalView* view = w.view;
    QString text;
    if (view->length() > 0 && view->lastChars(2) != kLineBreak)
        text = kLineBreak;
    text += body;
    text += kLineBreak;
    insert(view, text, color);
}

void TTerminal::AddLine(const QString& text, TColor color) {
    TerminalView* view = received_.view;
    if (!view)
        return;
    if (view->length() == 0 || view->lastChars(2) == kLineBreak)
        insert(view, text + kLineBreak, color);
    else
        insert(view, kLineBreak + text + kLineBreak, color);
}

void TTerminal::NVTTimeout(Window& w) {
    w.timer = 0;
    if (w.view) {
        if (w.state == State::Command)
            ShowByte(w, kByteIAC, true, ErrorColor);
        else if (w.state == State::Subnegotiation || w.state == State::SubnegotiationIAC)
            ShowNVT(w, nvtHexBody(w.nvt), ErrorColor);
    }
    w.nvt.clear();
    w.state = State::Text;
}

void TTerminal::startTimer(Window& w) {
    if (!w.timerProc)
        return;
    stopTimer(w);
    Window* window = &w;
    // The identifier is checked when the timer fires, so a stopped or replaced timer can
    // never end a newer sequence.
    auto fired = std::make_shared<TimerService::TimerId>(0);
    w.timer = w.timerProc->start(TimeoutTime, [this, window, fired] {
        if (window->timer != *fired)
            return;
        window->timer = 0;
        if (window == &received_)
            ReceivedTimeout();
        else
            SentTimeout();
    });
    *fired = w.timer;
}

void TTerminal::stopTimer(Window& w) {
    if (w.timer && w.timerProc)
        w.timerProc->stop(w.timer);
    w.timer = 0;
}

void TTerminal::resetNvtState() {
    for (Window* w : {&received_, &sent_}) {
        stopTimer(*w);
        w->state = State::Text;
        w->nvt.clear();
    }
}

void TTerminal::applyMode(bool hexItemChecked) {
    resetNvtState();
    if (Mode == kTextMode) {
        HexEnable = false;
        BackspaceClass = kErase;
        BellClass = kBell;
        applyCrlfEnable();
    } else {
        HexEnable = hexItemChecked;
        BackspaceClass = BellClass = CRClass = LFClass = kControl;
    }
}

void TTerminal::applyCrlfEnable() {
    if (Mode != kTextMode)
        return; // outside Text Mode CR and LF are special characters
    CRClass = CRLFEnable ? kControl : kNewLine;
    LFClass = CRLFEnable ? kNewLine : kControl;
}

void TTerminal::applyNvtEnable() {
    resetNvtState();
    IACClass = NVTEnable ? kIAC : kPrintable;
}

void TTerminal::applyWordWrap() {
    if (received_.view)
        received_.view->setWordWrap(WordWrapEnable);
    if (sent_.view && sent_.view != received_.view)
        sent_.view->setWordWrap(WordWrapEnable);
}

void TTerminal::sendBytes(QByteArrayView bytes) {
    if (config_.OnSend)
        config_.OnSend(bytes);
}

void TTerminal::KeyPressSend(char32_t k) {
    TerminalView* view = sent_.view;
    if (k == 13) {
        if (LocalEchoEnable && view)
            insert(view, kLineBreak, SentColor);
        switch (EOLMode) {
        case kEolLF:
            sendBytes("\n");
            break;
        case kEolCR:
            sendBytes("\r");
            break;
        default:
            sendBytes("\r\n");
            break;
        }
        return;
    }
    if (k == 8) {
        if (LocalEchoEnable && view && view->length() > 0) {
            if (view->lastChars(2) == kLineBreak) {
                if (DeleteEOLEnable)
                    view->removeLast(2);
                else
                    view->moveCaretToEnd();
            } else {
                view->removeLast(1);
            }
        }
        sendBytes("\b");
        return;
    }
    const char byte = byteFromChar(k);
    if (LocalEchoEnable && view && k >= 32)
        insert(view, textFromBytes(QByteArrayView(&byte, 1)), SentColor);
    sendBytes(QByteArrayView(&byte, 1));
}

void TTerminal::insert(TerminalView* view, const QString& text, TColor color) {
    if (!view || text.isEmpty())
        return;
    view->append(text, color);
    if (view == received_.view)
        TrimWindow();
}

void TTerminal::TrimWindow() {
    TerminalView* view = received_.view;
    if (!view || trimming_)
        return;
    // Counted in 64 bits: any stored limit times 1000 fits.
    const std::int64_t units = std::max<std::int64_t>(WindowMaxLength, 1);
    const std::int64_t limit = units * 1000;
    const std::int64_t length = view->length();
    if (length <= limit)
        return;
    // Half the limit goes, or more when that would not bring the window back under it
    // (a limit of 1 halves to nothing; one large insertion can pass the limit by far).
    std::int64_t remove = units / 2 * 1000;
    remove = std::max<std::int64_t>(remove, length - limit + kTrimmedLine.size());
    remove = std::min(remove, length);
    trimming_ = true;
    view->replaceStart(static_cast<int>(remove), kTrimmedLine, ReceivedColor);
    view->moveCaretToEnd();
    trimming_ = false;
}

} // namespace kestrum
