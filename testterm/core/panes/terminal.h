#pragma once
// The terminal pane: turns a tab's received and sent bytes into readable, exact text in
// its windows (control characters in one of five forms, Telnet NVT commands on lines of
// their own, broken sequences in the error colour), writes the tab's message and error
// lines, trims the received window, and turns keys typed into the sent window into bytes.
#include "testterm/core/panes/terminal_view.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace kestrum {

// Fixed colours of the pane (Windows values, 0x00BBGGRR).
namespace pane_colors {
inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kMagenta = 0xFF00FF;
inline constexpr TColor kBlue = 0xFF0000;
inline constexpr TColor kSkyBlue = 0xF0CAA6;
inline constexpr TColor kSilver = 0xC0C0C0;
inline constexpr TColor kRed = 0x0000FF;
inline constexpr TColor kGreen = 0x008000;
} // namespace pane_colors

// Callback shape shared by the pane's send and NVT-command callbacks; the bytes are only
// lent for the call.
using PaneBytesCallback = std::function<void(QByteArrayView bytes)>;

// Construction record of a pane.
struct TTerminalConfig {
    QString Prefix;             // prefix of the pane's stored values
    bool localEchoItem = false; // the pane offers a "Local Echo" menu item
    bool nvtEnableItem = false; // the pane offers an "NVT Enable" menu item
    TerminalView* ReceivedWindow = nullptr;
    TerminalView* SentWindow = nullptr; // the same view as ReceivedWindow on one-window panes
    PaneBytesCallback OnSend;
    PaneBytesCallback OnNVTCommand; // may be empty
    // Timers for each window's NVT time-out; a window without one never times out.
    TimerService* sentTimerProc = nullptr;
    TimerService* receivedTimerProc = nullptr;
    // Menu callbacks, each may be empty.
    std::function<void()> onSendFile;
    std::function<void()> onSendFileAgain;
    std::function<void()> onAbort;
    std::function<void()> onTestFileGenerator;
    // Where the pane shows its logging (may be null): the menu shows and counts, the engine
    // only takes the panel away when a failure stops logging.
    LogIndicator* logIndicator = nullptr;
};

class TTerminal {
public:
    // Byte classes of the display state machine.
    enum ByteClass : std::uint8_t {
        kSE = 0,
        kPrintable = 1,
        kSB = 2,
        kNOP = 3,
        kAYT = 4,
        kControl = 5,
        kIAC = 6,
        kNewLine = 7,
        kErase = 8,
        kBell = 9,
        kNegotiation = 10,
    };
    // Display states of a window: plain text, after IAC, inside a subnegotiation, after
    // IAC inside one, after a negotiation verb (waiting for the option byte).
    enum class WindowState : std::uint8_t {
        Text,
        Command,
        Subnegotiation,
        SubnegotiationIAC,
        Option,
    };
    // Special Chars modes.
    enum SpecialCharsMode : std::uint8_t {
        kAsciiNames = 0,
        kDots = 1,
        kHexadecimal = 2,
        kDecimal = 3,
        kTextMode = 4,
    };
    // Transmit end-of-line modes.
    enum EOLModes : std::uint8_t { kEolCRLF = 0, kEolLF = 1, kEolCR = 2 };

    explicit TTerminal(const TTerminalConfig& config);
    virtual ~TTerminal();
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    // Received bytes: logged when logging is on, shown unless HideReceived.
    void ShowReceived(QByteArrayView bytes);
    // Hands what the log holds in its buffer to the file, so that the file grows while
    // logging (called once a second) and keeps what arrived if the program ends abruptly.
    void flushLog();
    // Ends logging: the file is closed after what it has not taken yet is written out. A
    // failure stops logging with the reason in the pane, as a failed write does; the
    // reason is returned (empty when the file took everything).
    QString closeLog();
    // Sent bytes, always shown in the sent window (callers decide whether to show them).
    void ShowSent(QByteArrayView bytes);
    // Sent bytes appended to the sent window as plain text in SentColor, without the
    // display state machine (the echo of text sent from the clipboard).
    void appendPlainSent(QByteArrayView bytes);
    // A line of its own in the received window, green or red.
    void AddMessageLine(const QString& text);
    void AddErrorLine(const QString& text);
    // NVT time-out of one window, called when its timer fires.
    void ReceivedTimeout();
    void SentTimeout();
    void SetLocalEcho(bool value) { LocalEchoEnable = value; }
    // Change handler of the received window: trims it past WindowMaxLength x 1000.
    void TrimWindow();
    // A character typed into the sent window (Enter 13, Backspace 8): echoed when
    // LocalEchoEnable, then sent through OnSend. A character outside the code page is sent
    // (and echoed) as '?'.
    void KeyPressSend(char32_t k);

    // Option changes. Each is called after the matching field has been set.
    // Mode: resets both windows' NVT state and sets the byte classes; in Text Mode
    // HexEnable is off, otherwise it takes hexItemChecked (the "HEX Enable" check mark).
    void applyMode(bool hexItemChecked);
    // CRLFEnable: which of CR and LF ends a line in Text Mode.
    void applyCrlfEnable();
    // NVTEnable: resets both windows' NVT state; 255 is then IAC or an ordinary character.
    void applyNvtEnable();
    // WordWrapEnable: word wrap of both windows.
    void applyWordWrap();
    // Both windows back to text state: NVT buffers emptied, running time-outs stopped.
    void resetNvtState();

    // The class a byte gets under the current class fields.
    ByteClass classOf(unsigned char b) const;

    // Display state, for the owner's checks and tests.
    WindowState ReceivedState() const { return received_.state; }
    WindowState SentState() const { return sent_.state; }
    const QByteArray& ReceivedNVT() const { return received_.nvt; }
    const QByteArray& SentNVT() const { return sent_.nvt; }
    TimerService::TimerId ReceivedTimer() const { return received_.timer; }
    TimerService::TimerId SentTimer() const { return sent_.timer; }
    const TTerminalConfig& config() const { return config_; }
    TerminalView* ReceivedWindow() const { return config_.ReceivedWindow; }
    TerminalView* SentWindow() const { return config_.SentWindow; }

    // Options and fixed colours; the menu, the properties dialog and the settings load
    // set them (then call the matching Apply for Mode, CRLFEnable, NVTEnable, word wrap).
    const QString Prefix;
    bool LogChanged = false;
    TColor ReceivedColor = pane_colors::kBlack;
    TColor SentColor;
    TColor ReceivedNVTColor = pane_colors::kBlue;
    TColor SentNVTColor = pane_colors::kSkyBlue;
    TColor SpecialCharColor = pane_colors::kSilver;
    TColor ErrorColor = pane_colors::kRed;
    TColor MessageColor = pane_colors::kGreen;
    std::uint8_t BackspaceClass = kErase;
    std::uint8_t BellClass = kBell;
    std::uint8_t CRClass = kControl;
    std::uint8_t LFClass = kNewLine;
    std::uint8_t IACClass = kIAC;
    bool WordWrapEnable = true;
    bool HexEnable = false;
    bool CRLFEnable = true;
    bool LocalEchoEnable;
    bool DeleteEOLEnable = true;
    bool NVTEnable = true;
    bool HideReceived = false;
    std::uint8_t Mode = kTextMode;
    std::uint8_t EOLMode = kEolCRLF;
    bool LogEnable = false;
    bool OverwriteLog = true;
    QString LogFileName;
    QString SendFileName;
    // Bytes in the log file; counted in 64 bits, as a log may grow past 2 GiB.
    std::int64_t LogBytes = 0;
    // The open log file while logging; received bytes are written to it raw.
    std::unique_ptr<QIODevice> LogHandle;
    // Called after a failed log write has stopped logging (the menu updates its colours).
    std::function<void()> onLogStopped;
    // Called once a file send has started on SendFileName (the menu shows the file).
    std::function<void()> onSendFileStarted;
    bool DoubleEnable = false;
    std::int32_t TimeoutTime = 2000;  // ms
    std::int32_t NVTMaxLength = 20;   // bytes
    std::int32_t WindowMaxLength = 5; // units of 1000 characters

    // The line that takes the place of trimmed data.
    static const QString kTrimmedLine;

private:
    struct Window {
        TerminalView* view = nullptr;
        TimerService* timerProc = nullptr;
        WindowState state = WindowState::Text;
        QByteArray nvt;
        TimerService::TimerId timer = 0;
    };

    // Text on its way to a window in the window's text colour. Its first `settled`
    // characters stand for text already shown (they end where a line break or a control
    // character ended the bytes before); a backspace takes back the bytes after them one
    // by one, and treats the settled text as the window's end.
    struct PendingText {
        QString text;
        qsizetype settled = 0;
        void settle() { settled = text.size(); }
    };

    // Bytes [from, to) of a batch whose text the window's trim would remove at once: no
    // byte from `from` on does more than add text, and what follows `to` passes the
    // limit by far. Empty (from == to == size) when there are none.
    struct UnshownText {
        qsizetype from;
        qsizetype to;
    };
    UnshownText findUnshownText(const Window& w, QByteArrayView bytes,
                                const bool plainInText[256]) const;
    void ProcessBytes(Window& w, QByteArrayView bytes, TColor textColor, TColor nvtColor);
    void appendBytes(PendingText& pending, QByteArrayView bytes) const;
    // Whether a control character shows in the current mode (Text Mode shows none).
    bool showsSpecialChar(unsigned char b) const;
    void FlushText(Window& w, PendingText& pending, TColor color);
    void ShowSpecialChar(Window& w, unsigned char b);
    void ShowByte(Window& w, unsigned char b, bool hex, TColor color);
    void ShowNVT(Window& w, const QString& body, TColor color);
    void AddLine(const QString& text, TColor color);
    void NVTTimeout(Window& w);
    void backspace(Window& w, PendingText& pending, TColor textColor, TColor nvtColor);
    void startTimer(Window& w);
    void stopTimer(Window& w);
    void sendBytes(QByteArrayView bytes);
    void logWriteFailed();
    void reportLogStopped(const QString& reason);
    // Appends to a window; a change of the received window is followed by its trimming.
    void insert(TerminalView* view, const QString& text, TColor color);

    TTerminalConfig config_;
    Window received_;
    Window sent_;
    bool trimming_ = false;
};

} // namespace kestrum
