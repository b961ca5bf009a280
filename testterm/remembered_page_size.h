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

} // namespace kestrum
