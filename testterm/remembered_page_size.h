#pragma once
// The joint least size of the main window's pages, remembered between starts. With it the
// window opens at its whole size while only the page it shows is built, and builds the
// other pages once it has painted. The size holds for the conditions it was measured under
// (the program's build, its style, fonts and screen); under others it is measured again.
#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace kestrum {

// The conditions a page size is measured under, as one line of text: the running program's
// file, the style, the window's font and its metrics, the screen's resolution.
QString pageSizeConditions(const QWidget& window);

// The text of a remembered size: the conditions on the first line, "width height" on the
// second.
QByteArray formatRememberedPageSize(const QString& conditions, const QSize& pages);
// The size the text holds for `conditions`: none when it was measured under others or the
// text is not a remembered size.
std::optional<QSize> parseRememberedPageSize(QByteArrayView text, const QString& conditions);

// Its file: "kestrum/page-size" in the user's cache folder.
QString rememberedPageSizeFile();
std::optional<QSize> readRememberedPageSize(const QString& conditions);
// A size that cannot be written is measured again at the next start: the failure is not
// the user's concern.
void writeRememberedPageSize(const QString& conditions, const QSize& pages);

// The remembered size through one start of the window: recalled before the window shows,
// remembered once every page is built and measured.
class PageSizeMemory {
public:
    // The size remembered for `window`'s conditions; from now on a size is due.
    std::optional<QSize> recall(const QWidget& window);
    bool due() const { return m_due; }
    // The window opened at `size`, taken from the remembered one.
    void openedAt(const QSize& size) { m_openedSize = size; }
    // Whether the window still has the size it opened at (the user has not sized it).
    bool stillOpened(const QSize& size) const {
        return !m_openedSize.isEmpty() && size == m_openedSize;
    }
    // The pages' measured size, written when it is not the one remembered.
    void remember(const QSize& pages);

private:
    QString m_conditions;
    std::optional<QSize> m_recalled;
    QSize m_openedSize;
    bool m_due = false;
};

} // namespace kestrum
