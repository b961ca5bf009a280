/*
 * Edits one colour set, held in table_, and keeps the controls a view of it. A user's change goes
 * into the table first, ShowColorTable then redraws the controls from it, and edited is emitted
 * last; loading a set redraws the same way but emits nothing. The attribute box and the
 * text/background choice only select which colour of the table the three bars show and change.
 * Settings and fallback colours are asked from the sources at each use, so the page holds no copy
 * that could go stale.
 */
#include "organizer/config/pages/colors_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace config {

using namespace organizer;

namespace {

// A name's position is its pair index: the row in the attribute box, the number of the sample and
// the pair given to colorOffset are one and the same. Reordering this list means reordering
// kSampleNames and the table's pairs too.
constexpr const char* kPairNames[] = {"Normal", "Bold", "Blink", "Reverse", "URL"};
constexpr const char* kSampleNames[] = {"pSampleNormal", "pSampleBold", "pSampleBlink",
                                        "pSampleReverse", "pSampleURL"};

QColor colorAt(const ColorTable& table, int pair, int part) {
    return QColor(table[colorOffset(pair, part, ccRed)], table[colorOffset(pair, part, ccGreen)],
                  table[colorOffset(pair, part, ccBlue)]);
}

} // namespace

// `pair` indexes kSampleNames without a check, so it must be 0 to 4.
ColorSample::ColorSample(const QString& caption, int pair, QWidget* parent)
    : QLabel(caption, parent), pair_(pair) {
    setObjectName(QString::fromLatin1(kSampleNames[pair]));
    setFixedSize(74, 65);
    setAlignment(Qt::AlignCenter);
    // A label leaves its background unpainted by default; without this the palette's Window
    // colour, which carries the pair's background, would not show.
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    QFont courier(QStringLiteral("Courier New"), 9);
    // Where Courier New is not installed, the hint asks for another typewriter face.
    courier.setStyleHint(QFont::TypeWriter);
    setFont(courier);
    setCursor(Qt::PointingHandCursor);
}

void ColorSample::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked(pair_);
}

ColorsPage::ColorsPage(QWidget* parent) : QWidget(parent) {
    disabledLabel_ = new QLabel(this);
    disabledLabel_->setObjectName(QStringLiteral("lbNoColors"));
    disabledLabel_->setAlignment(Qt::AlignCenter);
    group_ = new QGroupBox(this);
    group_->setObjectName(QStringLiteral("gbColors"));

    schemaBox_ = new QComboBox(group_);
    schemaBox_->setObjectName(QStringLiteral("cbSchema"));
    for (const ColorSchema& schema : kBuiltInSchemas)
        schemaBox_->addItem(QString::fromLatin1(schema.name));
    // Must stay the last row: chooseSchema recognises the emulator's colours by count() - 1, and
    // the rows before it by their index in kBuiltInSchemas.
    schemaBox_->addItem(QString::fromLatin1(kEmulatorSchemaName));
    schemaBox_->setMaxVisibleItems(schemaBox_->count());
    attributeBox_ = new QComboBox(group_);
    attributeBox_->setObjectName(QStringLiteral("CB"));
    for (const char* name : kPairNames)
        attributeBox_->addItem(QString::fromLatin1(name));
    textChoice_ = new QRadioButton(QStringLiteral("Text"), group_);
    textChoice_->setObjectName(QStringLiteral("RB3"));
    textChoice_->setChecked(true);
    backgroundChoice_ = new QRadioButton(QStringLiteral("Background"), group_);
    backgroundChoice_->setObjectName(QStringLiteral("RB4"));

    auto* barsLayout = new QGridLayout;
    constexpr const char* kBarNames[] = {"S1", "S2", "S3"};
    constexpr const char* kLabelNames[] = {"lRed", "lGreen", "lBlue"};
    constexpr const char* kChannelNames[] = {"Red", "Green", "Blue"};
    for (int c = 0; c < 3; ++c) {
        auto* bar = new QScrollBar(Qt::Horizontal, group_);
        bar->setObjectName(QString::fromLatin1(kBarNames[c]));
        bar->setAccessibleName(QString::fromLatin1(kChannelNames[c]));
        // The range of one colour byte; channelMoved narrows the value to quint8, where 256 would
        // wrap to 0.
        bar->setRange(0, 255);
        bar->setPageStep(20);
        bar->setMinimumWidth(200);
        bars_[c] = bar;
        barLabels_[c] = new QLabel(group_);
        barLabels_[c]->setObjectName(QString::fromLatin1(kLabelNames[c]));
        barsLayout->addWidget(barLabels_[c], c, 0);
        barsLayout->addWidget(bar, c, 1);
        // valueChanged also fires when code sets a bar. The showing_ test keeps showBars from
        // being taken for the user's move, which would write to the table and emit edited while a
        // node is only being loaded.
        connect(bar, &QScrollBar::valueChanged, this, [this, c](int value) {
            if (!showing_)
                channelMoved(c, value);
        });
    }
    auto* samplesLayout = new QHBoxLayout;
    for (int p = 0; p < 5; ++p) {
        samples_[p] = new ColorSample(QString::fromLatin1(kPairNames[p]), p, group_);
        samplesLayout->addWidget(samples_[p]);
        connect(samples_[p], &ColorSample::clicked, this, [this](int pair) {
            // Setting the index from code does not emit activated, so CBChange has to be called by
            // hand below.
            if (attributeBox_->currentIndex() != pair)
                attributeBox_->setCurrentIndex(pair);
            CBChange();
            attributeBox_->setFocus();
        });
    }
    samplesLayout->addStretch(1);

    auto* reverse = new QPushButton(QStringLiteral("Reverse colors"), group_);
    reverse->setObjectName(QStringLiteral("bReverse"));
    auto* parentColors = new QPushButton(QStringLiteral("Set parent's colors"), group_);
    parentColors->setObjectName(QStringLiteral("bParentColors"));
    // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
    sameBackground_ = new QPushButton(
        QStringLiteral("Current background for Normal, Bold, Blink && URL"), group_);
    sameBackground_->setObjectName(QStringLiteral("bSameBkgrColor"));

    auto* top = new QHBoxLayout;
    top->addWidget(schemaBox_);
    top->addWidget(attributeBox_);
    top->addWidget(textChoice_);
    top->addWidget(backgroundChoice_);
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reverse);
    buttons->addWidget(parentColors);
    buttons->addWidget(sameBackground_);
    buttons->addStretch(1);
    auto* groupLayout = new QVBoxLayout(group_);
    groupLayout->addLayout(top);
    groupLayout->addLayout(barsLayout);
    groupLayout->addLayout(samplesLayout);
    groupLayout->addLayout(buttons);
    groupLayout->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(disabledLabel_);
    layout->addWidget(group_);
    disabledLabel_->hide();

    // activated and clicked come from the user's choice, not from setCurrentIndex. ShowColorTable
    // can therefore move the schema box to the matching row without running chooseSchema again.
    connect(schemaBox_, &QComboBox::activated, this, &ColorsPage::chooseSchema);
    connect(attributeBox_, &QComboBox::activated, this, &ColorsPage::CBChange);
    connect(textChoice_, &QRadioButton::clicked, this, &ColorsPage::CBChange);
    connect(backgroundChoice_, &QRadioButton::clicked, this, &ColorsPage::CBChange);
    connect(reverse, &QPushButton::clicked, this, &ColorsPage::reverseColors);
    connect(parentColors, &QPushButton::clicked, this, &ColorsPage::setParentColors);
    connect(sameBackground_, &QPushButton::clicked, this, &ColorsPage::copyBackground);
}

// The box reports -1 when nothing is selected; the bounds turn that into 0 (Normal), so the
// offsets computed from it stay within the five pairs.
int ColorsPage::pair() const {
    return qBound(0, attributeBox_->currentIndex(), 4);
}

ColorPart ColorsPage::part() const {
    return backgroundChoice_->isChecked() ? cpBackground : cpText;
}

// Without a source the setting counts as off.
bool ColorsPage::useSameBackground() const {
    return sources_.useSameBackground && sources_.useSameBackground();
}

QByteArray ColorsPage::emulatorColors() const {
    return sources_.emulatorColors ? sources_.emulatorColors() : defaultColorSet();
}

// The new set may come with any attribute chosen; that choice is kept, and CBChange redraws
// everything for it. No edited is emitted, since showing a node is not an edit.
void ColorsPage::loadColorSet(const QByteArray& colorSetText) {
    if (!ParseColorSet(colorSetText, table_))
        ParseColorSet(emulatorColors(), table_);
    CBChange();
}

void ColorsPage::setColorsShown(bool shown, const QString& caption) {
    disabledLabel_->setText(caption);
    group_->setVisible(shown);
    disabledLabel_->setVisible(!shown);
}

// Follows a new choice of attribute or part, and also a newly loaded or reversed set. It changes
// no colour and emits nothing itself.
void ColorsPage::CBChange() {
    // The chosen attribute's sample is the one not offering a click; Reverse keeps its own.
    for (int p = 0; p < 5; ++p)
        if (p != cpReverse)
            samples_[p]->setCursor(p == pair() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    showBars();
    ShowColorTable();
}

// Moves the bars to the chosen colour. setValue emits valueChanged before it returns, so showing_
// has to be up around the whole loop: otherwise the first bar's signal would redraw and report an
// edit halfway through.
void ColorsPage::showBars() {
    showing_ = true;
    for (int c = 0; c < 3; ++c)
        bars_[c]->setValue(table_[colorOffset(pair(), part(), c)]);
    showing_ = false;
}

// Redraws the schema box, samples, bars, channel labels and same-background button from the table.
// Whoever changes table_ calls this afterwards, directly or through CBChange.
void ColorsPage::ShowColorTable() {
    const QByteArray text = ColorSetText(table_);
    // The schema is not remembered but found again from the colours, so moving a single bar can
    // change the row shown here.
    schemaBox_->setCurrentIndex(schemaIndexFor(text, builtInSchemaTexts(), emulatorColors()));
    for (int p = 0; p < 5; ++p) {
        ColorSample* sample = samples_[p];
        QPalette palette = sample->palette();
        const QColor fore = colorAt(table_, p, cpText);
        const QColor back = colorAt(table_, p, cpBackground);
        // Setting a palette makes the sample repaint; while a bar is dragged, the samples whose
        // colours stay the same are left alone.
        if (palette.color(QPalette::WindowText) != fore ||
            palette.color(QPalette::Window) != back) {
            palette.setColor(QPalette::WindowText, fore);
            palette.setColor(QPalette::Window, back);
            sample->setPalette(palette);
        }
    }
    showBars();
    constexpr const char* kPrefixes[] = {"R: ", "G: ", "B: "};
    for (int c = 0; c < 3; ++c)
        barLabels_[c]->setText(QString::fromLatin1(kPrefixes[c]) +
                               QString::number(table_[colorOffset(pair(), part(), c)]));
    updateSameBackgroundButton();
}

// The button works on backgrounds only, so it is off while Text is chosen, and off when
// sameBackgrounds finds nothing left to even out.
void ColorsPage::updateSameBackgroundButton() {
    sameBackground_->setEnabled(part() == cpBackground && !sameBackgrounds(table_));
}

// With n built-in schemas, rows 0 to n-1 are theirs and row n is the emulator's. An index outside
// the rows leaves the table as it is, though edited is still emitted.
void ColorsPage::chooseSchema(int index) {
    if (index == schemaBox_->count() - 1)
        ParseColorSet(emulatorColors(), table_);
    else if (index >= 0 && index < int(kBuiltInSchemas.size()))
        ParseColorSet(kBuiltInSchemas[index].colors, table_);
    ShowColorTable();
    emit edited();
}

// `channel` is the bar's number, 0 red, 1 green, 2 blue, and is cast straight to ColorChannel. The
// redraw sets the bars again, but under showing_, so this does not call itself.
void ColorsPage::channelMoved(int channel, int value) {
    setColorChannel(table_, pair(), part(), ColorChannel(channel), quint8(value),
                    useSameBackground());
    ShowColorTable();
    emit edited();
}

void ColorsPage::reverseColors() {
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function.
    organizer::reverseColors(table_, pair(), useSameBackground());
    CBChange();
    emit edited();
}

// The source is the chosen pair's background. The redraw also updates the button, which goes off
// once the backgrounds agree.
void ColorsPage::copyBackground() {
    copyBackgroundToOthers(table_, pair());
    ShowColorTable();
    emit edited();
}

// Takes over the parent's colours as they are now; no link to the parent is kept. A parent set
// that does not parse gives the emulator's colours.
void ColorsPage::setParentColors() {
    const QByteArray parent = sources_.parentColorSet ? sources_.parentColorSet() : QByteArray();
    if (!ParseColorSet(parent, table_))
        ParseColorSet(emulatorColors(), table_);
    ShowColorTable();
    emit edited();
}

} // namespace config
