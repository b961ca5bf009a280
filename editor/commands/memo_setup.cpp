#include "editor/commands/memo_setup.h"

#include "editor/document/line_number_gutter.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

#include <QFont>

#include <Qsci/qsciscintilla.h>

namespace zysedit {

using zymacro::TSynZYMacroSyn;

void setUpMemo(QsciScintilla* memo, TSynZYMacroSyn* highlighter) {
    memo->setUtf8(true);
    memo->setEolMode(QsciScintilla::EolWindows);
    // The highlighter is attached by the main form once the key words are known.
    const QFont courier(QStringLiteral("Courier New"), 11);
    highlighter->setBaseFont(courier);
    memo->setFont(courier);
    memo->setAutoIndent(true);
    memo->setTabIndents(true);
    memo->setIndentationsUseTabs(true);
    memo->setTabWidth(4);
    memo->setEdgeMode(QsciScintilla::EdgeNone);
    memo->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    // The editor shows no annotations. Left visible, they make the control lay out every
    // inserted line at once to measure its height, which with word wrap on wraps a whole
    // file as it is loaded, instead of the lines shown now and the rest while idle.
    memo->setAnnotationDisplay(QsciScintilla::AnnotationHidden);
    // The layouts of the lines shown are kept, so that a key lays out only its own line.
    memo->SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, QsciScintillaBase::SC_CACHE_PAGE);
    memo->setMarginType(0, QsciScintilla::NumberMargin);
    memo->setMarginLineNumbers(0, true);
    // The line-number gutter grows with the line count and with its font.
    QObject::connect(memo, &QsciScintilla::linesChanged, memo,
                     [memo] { fitLineNumberGutter(memo); });
    setGutterFontSize(memo, 11);
}

} // namespace zysedit
