/*
 * Cuts a 12-character code out of a pane's text.
 */
#include "testterm/core/links/code_from_pane.h"

namespace kestrum {

QString tcpClientCodeFromPane(const QString& text) {
    return text.size() > 11 ? text.right(12) : QString();
}

QString testModeCodeFromPane(const QString& text) {
    if (text.size() <= 11)
        return {};
    // 41 characters start at index 0, 50 at index 9.
    const qsizetype start = qMax<qsizetype>(text.size() - 40, 1) - 1;
    return text.mid(start, 12);
}

} // namespace kestrum
