/*
 * Keeps a history list with the newest entry first and converts it to and from line-separated
 * text. Neither pushToTop nor fromText shortens the list; the limit of kMaxEntries applies only
 * when toText writes it.
 */
#include "organizer/shared-ui/search_options.h"

#include <QRegularExpression>

namespace organizer {

namespace search_history {

QStringList pushToTop(QStringList items, const QString& text) {
    items.removeIf([&](const QString& s) { return s.compare(text, Qt::CaseInsensitive) == 0; });
    items.prepend(text);
    return items;
}

QString toText(const QStringList& items) {
    return items.mid(0, kMaxEntries).join(QStringLiteral("\r\n"));
}

QStringList fromText(const QString& text) {
    // CR LF stands first in the pattern, so a pair counts as one break; "a\r\nb" gives two
    // entries, not three with an empty one between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace search_history

} // namespace organizer
