/*
 * Lets the user pick a syntax element, shows its style and changes its style or colour, with a
 * read-only editor as the sample. The state lives in two places: the attributes of the highlighter
 * zym4_, which is also the sample's lexer, and colors_, which holds the selection, active line and
 * background colours. elementClicked carries the state to the controls, while styleClicked and
 * changeColor carry the user's changes back and then emit edited. showSample supplies the text,
 * font and colours, and the fourth line can be selected only once that text is in place.
 */
#include "organizer/config/settings/highlighter_panel.h"

#include "organizer/core/settings/settings_rules.h"
#include "organizer/shared-ui/highlighter_colors.h"
#include "organizer/shared-ui/user_messages.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace config {

using zymacro::TSynZYMacroSyn;

namespace {

// These numbers are rows of lbElements_, so they must stay in step with the order of
// organizer::highlighterElementItems(). Rows 9 to 12 take their colours from colors_ or the space
// attribute; other rows go through organizer::attributeOfElement.
constexpr int kWhiteSpaceElement = 3;
constexpr int kSelectionForeground = 9;
constexpr int kSelectionBackground = 10;
constexpr int kActiveLine = 11;
constexpr int kBackground = 12;
constexpr char kResetQuestion[] =
    "Are you sure you want to reset all colors and styles to their default values?";

} // namespace

QString highlighterSampleText() {
    return QStringLiteral("; Zentyr Macro language sample code\r\n"
                          "wait \"yes/no\" \"assword:\"\r\n"
                          "if result = 2 goto pswd\r\n"
                          "sendln 'yes'\r\n"
                          "wait 'assword:'\r\n"
                          ":pswd\r\n"
                          "mypager = $pager$");
}

HighlighterPanel::HighlighterPanel(TSynZYMacroSyn* highlighter, QWidget* parent)
    : QWidget(parent), zym4_(highlighter) {
    setObjectName(QStringLiteral("pnMacroHighlighter"));
    // A cancelled QColorDialog returns an invalid QColor, which changeColor takes as "leave
    // everything as it is". A replacement must keep to that.
    chooseColor = [this](const QColor& start) {
        return QColorDialog::getColor(start, window(), QString());
    };

    auto* layout = new QVBoxLayout(this);
    disabledCaption_ = new QLabel(QString::fromLatin1(organizer::kHighlightingDisabledCaption));
    disabledCaption_->setObjectName(QStringLiteral("lbHighlightingDisabled"));
    disabledCaption_->setAlignment(Qt::AlignCenter);
    disabledCaption_->setVisible(false);
    layout->addWidget(disabledCaption_);

    gbHighlighter_ = new QGroupBox(QStringLiteral(" Syntax Highlighter color settings "));
    gbHighlighter_->setObjectName(QStringLiteral("gbHighlighter"));
    auto* grid = new QGridLayout(gbHighlighter_);
    auto* elementsGroup = new QGroupBox(QStringLiteral(" Elements "));
    auto* elementsLayout = new QVBoxLayout(elementsGroup);
    lbElements_ = new QListWidget;
    lbElements_->setObjectName(QStringLiteral("lbElements"));
    lbElements_->setAccessibleName(QStringLiteral("Elements"));
    lbElements_->addItems(organizer::highlighterElementItems());
    elementsLayout->addWidget(lbElements_);
    grid->addWidget(elementsGroup, 0, 0, 3, 1);

    auto* styleGroup = new QGroupBox(QStringLiteral(" Text attribute "));
    auto* styleLayout = new QVBoxLayout(styleGroup);
    const char* names[3] = {"cbElemBold", "cbElemItalic", "cbElemUnderline"};
    const char* captions[3] = {"&Bold", "&Italic", "&Underline"};
    // The loop index is also the bit number in an attribute's style mask: 0 bold, 1 italic, 2
    // underline. Reordering the names or captions would make a box edit the wrong style.
    for (int bit = 0; bit < 3; ++bit) {
        styleBoxes_[bit] = new QCheckBox(QString::fromLatin1(captions[bit]));
        styleBoxes_[bit]->setObjectName(QString::fromLatin1(names[bit]));
        styleLayout->addWidget(styleBoxes_[bit]);
        // Qt emits clicked only for a user's action, not for setChecked. elementClicked can
        // therefore fill the boxes without styleClicked writing the values back or reporting an
        // edit.
        connect(styleBoxes_[bit], &QCheckBox::clicked, this,
                [this, bit](bool on) { styleClicked(bit, on); });
    }
    grid->addWidget(styleGroup, 0, 1);
    btnChangeColor_ = new QPushButton(QStringLiteral("&Change Color..."));
    btnChangeColor_->setObjectName(QStringLiteral("btnChangeZYMColors"));
    btnReset_ = new QPushButton(QStringLiteral("&Reset to defaults"));
    btnReset_->setObjectName(QStringLiteral("btnResetColors"));
    grid->addWidget(btnChangeColor_, 1, 1);
    grid->addWidget(btnReset_, 2, 1);

    memo3_ = new QsciScintilla;
    memo3_->setAccessibleName(QStringLiteral("Sample"));
    memo3_->setObjectName(QStringLiteral("Memo3"));
    memo3_->setUtf8(true);
    memo3_->setReadOnly(true);
    memo3_->setFocusPolicy(Qt::NoFocus);
    memo3_->setCaretWidth(0);
    memo3_->setMarginType(0, QsciScintilla::NumberMargin);
    memo3_->setMarginWidth(0, QStringLiteral("000"));
    memo3_->setCaretLineVisible(true);
    // The sample and the panel share one highlighter object, so the attributes edited through
    // zym4_ are the ones the sample is styled with.
    memo3_->setLexer(zym4_);
    memo3_->setMinimumHeight(110);
    grid->addWidget(memo3_, 3, 0, 1, 2);
    layout->addWidget(gbHighlighter_);

    // itemClicked also comes when the current row is clicked again, and currentRowChanged covers
    // the keyboard and calls from code. A click on another row runs elementClicked twice, which
    // does no harm because it only refreshes the controls.
    connect(lbElements_, &QListWidget::itemClicked, this, &HighlighterPanel::elementClicked);
    connect(lbElements_, &QListWidget::currentRowChanged, this, &HighlighterPanel::elementClicked);
    connect(btnChangeColor_, &QPushButton::clicked, this, &HighlighterPanel::changeColor);
    connect(btnReset_, &QPushButton::clicked, this, [this] {
        if (organizer::showMessage(window(), platform::BoxKind::Confirmation, kResetQuestion,
                                   platform::BoxButtons::YesNo) != platform::BoxResult::Yes)
            return;
        // resetColors emits nothing itself, so edited is emitted here, and only after the user has
        // answered Yes.
        resetColors(palette().color(QPalette::Base));
        emit edited();
    });
}

void HighlighterPanel::setHighlightingChosen(bool chosen) {
    gbHighlighter_->setVisible(chosen);
    disabledCaption_->setVisible(!chosen);
}

void HighlighterPanel::showSample(const SampleColors& colors, const QFont& font) {
    // colors_ has to be set before applySampleColors reads it, and the text has to be loaded
    // before a line of it can be selected.
    colors_ = colors;
    memo3_->setText(highlighterSampleText());
    setSampleFont(font);
    applySampleColors();
    selectFourthLine();
}

void HighlighterPanel::setSampleFont(const QFont& font) {
    memo3_->setFont(font);
    // QScintilla ignores the editor's own font while a lexer is attached, so the highlighter needs
    // the font too. The line number margin takes its font separately.
    zym4_->setBaseFont(font);
    memo3_->setMarginsFont(font);
}

void HighlighterPanel::applySampleColors() {
    memo3_->setSelectionForegroundColor(colors_.selectionForeground);
    memo3_->setSelectionBackgroundColor(colors_.selectionBackground);
    memo3_->setCaretLineBackgroundColor(colors_.activeLine);
    memo3_->setPaper(colors_.background);
    // A valid background on the space attribute wins over colors_.background. elementColor makes
    // the same choice, so the colour dialog starts from the colour used here.
    const QColor space = zym4_->attribute(TSynZYMacroSyn::SpaceAttri).background;
    if (space.isValid())
        memo3_->setPaper(space);
}

// Lines and columns count from zero: from 3,0 to 4,0 is the whole fourth line, ending at the start
// of the fifth.
void HighlighterPanel::selectFourthLine() {
    // "sendln 'yes'" with its line break.
    memo3_->setSelection(3, 0, 4, 0);
}

void HighlighterPanel::selectElement(int position) {
    // A position outside the list, such as -1 or count() itself, falls back to the first element.
    if (position < 0 || position >= lbElements_->count())
        position = 0;
    lbElements_->setCurrentRow(position);
    // setCurrentRow emits nothing when the row is already current, so the controls are refreshed
    // explicitly. After a reset the row may be the same while its style has changed.
    elementClicked();
}

int HighlighterPanel::currentElement() const {
    // With no row selected Qt reports -1; the callers then work on element 0.
    return lbElements_->currentRow() < 0 ? 0 : lbElements_->currentRow();
}

void HighlighterPanel::elementClicked() {
    const int position = currentElement();
    const int attribute = organizer::attributeOfElement(position);
    // A negative attribute means the element has no text style: the boxes are then cleared and
    // disabled. Otherwise each box tests its own bit, so a style of 5 (binary 101) checks Bold and
    // Underline and leaves Italic clear.
    const int style = attribute >= 0 ? zym4_->attribute(attribute).style : 0;
    for (int bit = 0; bit < 3; ++bit) {
        styleBoxes_[bit]->setEnabled(attribute >= 0);
        styleBoxes_[bit]->setChecked((style & (1 << bit)) != 0);
    }
    btnChangeColor_->setEnabled(position != kWhiteSpaceElement);
}

void HighlighterPanel::styleClicked(int bit, bool on) {
    organizer::SetElementStyle(*zym4_, currentElement(), on, bit);
    emit edited();
}

QColor HighlighterPanel::elementColor(int position) const {
    switch (position) {
    case kSelectionForeground:
        return colors_.selectionForeground;
    case kSelectionBackground:
        return colors_.selectionBackground;
    case kActiveLine:
        return colors_.activeLine;
    case kBackground: {
        // The space attribute is asked first because setElementColor writes the background there
        // as well; colors_.background serves only while that attribute has no valid colour.
        const QColor space = zym4_->attribute(TSynZYMacroSyn::SpaceAttri).background;
        return space.isValid() ? space : colors_.background;
    }
    default: {
        const int attribute = organizer::attributeOfElement(position);
        // An element without an attribute gives an invalid colour, which merely serves as the
        // dialog's starting colour.
        return attribute >= 0 ? zym4_->attribute(attribute).foreground : QColor();
    }
    }
}

void HighlighterPanel::setElementColor(int position, const QColor& color) {
    switch (position) {
    case kSelectionForeground:
        colors_.selectionForeground = color;
        break;
    case kSelectionBackground:
        colors_.selectionBackground = color;
        break;
    case kActiveLine:
        colors_.activeLine = color;
        break;
    case kBackground:
        colors_.background = color;
        // Both places are written: with colors_ alone, an older valid background on the space
        // attribute would still win in applySampleColors.
        zym4_->setAttributeBackground(TSynZYMacroSyn::SpaceAttri, color);
        break;
    default:
        if (const int attribute = organizer::attributeOfElement(position); attribute >= 0)
            zym4_->setAttributeForeground(attribute, color);
        break;
    }
    applySampleColors();
}

void HighlighterPanel::changeColor() {
    const int position = currentElement();
    // The button is already disabled for this element; the test here also covers an empty
    // chooseColor, which would throw std::bad_function_call when called.
    if (position == kWhiteSpaceElement || !chooseColor)
        return;
    const QColor chosen = chooseColor(elementColor(position));
    if (!chosen.isValid())
        return;
    setElementColor(position, chosen);
    emit edited();
}

void HighlighterPanel::resetColors(const QColor& windowColour) {
    // The highlighter is reset first, because showDefaultColors reads its space background and the
    // style of element 0 from it.
    organizer::resetHighlighterColors(*zym4_, windowColour);
    showDefaultColors(windowColour);
}

void HighlighterPanel::showDefaultColors(const QColor& windowColour) {
    colors_.selectionForeground = palette().color(QPalette::HighlightedText);
    colors_.selectionBackground = palette().color(QPalette::Highlight);
    colors_.activeLine = QColor(Qt::yellow);
    colors_.background = windowColour;
    // The colours are applied before the selection is renewed, and selectElement comes last so
    // that the style boxes show the highlighter's present state.
    applySampleColors();
    selectFourthLine();
    selectElement(0);
}

} // namespace config
