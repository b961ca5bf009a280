// libFuzzer entry: one input is a run of bytes received and sent by a terminal pane. The
// first byte picks the pane's display options; the rest is cut into pieces that go to the
// received window, the sent window and the windows' NVT time-outs.
#include "tests/fuzz/fuzz_check.h"
#include "tests/testterm/panes/pane_fixture.h"
#include "testterm/core/panes/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0)
        return 0;
    pane_test::FakeView received, sent;
    pane_test::FakeTimers receivedTimers, sentTimers;
    kestrum::TTerminalConfig config;
    config.Prefix = QStringLiteral("Fuzz");
    config.ReceivedWindow = &received;
    config.SentWindow = &sent;
    config.OnSend = [](QByteArrayView) {};
    config.OnNVTCommand = [](QByteArrayView) {};
    config.receivedTimerProc = &receivedTimers;
    config.sentTimerProc = &sentTimers;
    kestrum::TTerminal pane(config);

    const uint8_t options = bytes[0];
    pane.Mode = options % 5;
    pane.applyMode(options & 0x08);
    pane.NVTEnable = options & 0x10;
    pane.applyNvtEnable();
    pane.CRLFEnable = options & 0x20;
    pane.applyCrlfEnable();
    pane.WindowMaxLength = 1; // 1000 characters: the trimming takes part in every run
    pane.DoubleEnable = options & 0x40;

    size_t at = 1;
    while (at < size) {
        // A piece: its first byte says where it goes and how long it is.
        const uint8_t head = bytes[at++];
        const size_t length = std::min<size_t>(head >> 2, size - at);
        const QByteArrayView piece(reinterpret_cast<const char*>(bytes + at), qsizetype(length));
        at += length;
        switch (head & 3) {
        case 0:
        case 1:
            pane.ShowReceived(piece);
            break;
        case 2:
            pane.ShowSent(piece);
            break;
        case 3:
            receivedTimers.fireAll();
            sentTimers.fireAll();
            break;
        }
        FUZZ_CHECK(received.text.size() == received.colors.size());
    }
    pane.resetNvtState();
    FUZZ_CHECK(pane.ReceivedState() == kestrum::TTerminal::WindowState::Text);
    FUZZ_CHECK(receivedTimers.running.isEmpty() && sentTimers.running.isEmpty());
    return 0;
}
