#include "testterm/remembered_page_size.h"

#include "platform/folders.h"
#include "platform/regular_file.h"
#include "platform/safe_file.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QList>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace kestrum {

namespace {

// Far more than a remembered size takes; a longer file is not one.
constexpr qint64 kLongestFile = 4096;

} // namespace

QString pageSizeConditions(const QWidget& window) {
    // A new build may lay its pages out anew: its file's size and time tell it apart.
    const QFileInfo program(platform::programPath());
    const QFontMetrics metrics(window.font());
    QString conditions = QStringLiteral("%1 %2 | %3 | %4 | %5 %6 %7 | %8")
                             .arg(program.size())
                             .arg(program.lastModified().toMSecsSinceEpoch())
                             .arg(window.style()->name(), window.font().key())
                             .arg(metrics.height())
                             .arg(metrics.averageCharWidth())
                             .arg(metrics.ascent())
                             .arg(QGuiApplication::platformName());
    if (const QScreen* screen = window.screen())
        conditions += QStringLiteral(" | %1 %2")
                          .arg(screen->logicalDotsPerInch())
                          .arg(screen->devicePixelRatio());
    // One line, whatever a style or font name holds.
    conditions.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return conditions;
}

QByteArray formatRememberedPageSize(const QString& conditions, const QSize& pages) {
    return conditions.toUtf8() + '\n' + QByteArray::number(pages.width()) + ' ' +
           QByteArray::number(pages.height()) + '\n';
}

std::optional<QSize> parseRememberedPageSize(QByteArrayView text, const QString& conditions) {
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != conditions)
        return std::nullopt;
    const QList<QByteArray> numbers = lines[1].split(' ');
    if (numbers.size() != 2)
        return std::nullopt;
    bool widthOk = false, heightOk = false;
    const QSize pages(numbers[0].toInt(&widthOk), numbers[1].toInt(&heightOk));
    if (!widthOk || !heightOk || pages.width() <= 0 || pages.height() <= 0)
        return std::nullopt;
    return pages;
}

QString rememberedPageSizeFile() {
    return platform::cacheFolder() + QStringLiteral("/kestrum/page-size");
}

std::optional<QSize> readRememberedPageSize(const QString& conditions) {
    // Anything but a plain file there (a pipe would hold the start) is no memory at all.
    const platform::RegularFileRead read =
        platform::readRegularFile(rememberedPageSizeFile(), kLongestFile);
    if (!read.ok())
        return std::nullopt;
    return parseRememberedPageSize(read.value(), conditions);
}

void writeRememberedPageSize(const QString& conditions, const QSize& pages) {
    const QString path = rememberedPageSizeFile();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return;
    // A remembered size only spares a measurement at the next start.
    (void)platform::writeFileSafely(path, formatRememberedPageSize(conditions, pages));
}

std::optional<QSize> PageSizeMemory::recall(const QWidget& window) {
    m_conditions = pageSizeConditions(window);
    m_due = true;
    m_recalled = readRememberedPageSize(m_conditions);
    return m_recalled;
}

void PageSizeMemory::remember(const QSize& pages) {
    m_due = false;
    if (m_recalled != pages)
        writeRememberedPageSize(m_conditions, pages);
    m_recalled = pages;
}

} // namespace kestrum
