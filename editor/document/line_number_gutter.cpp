#include "editor/document/line_number_gutter.h"

#include <QFont>
#include <QString>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

void fitLineNumberGutter(QsciScintilla* memo) {
    const int digits = qMax(2, int(QString::number(memo->lines()).size()));
    // Measured by the editor in the margin's style, with one digit of room.
    memo->setMarginWidth(0, QString(digits + 1, QLatin1Char('0')));
}

void setGutterFontSize(QsciScintilla* memo, int pointSize) {
    memo->setMarginsFont(QFont(QString::fromLatin1(kGutterFontFamily), pointSize));
    fitLineNumberGutter(memo);
}

} // namespace zysedit
