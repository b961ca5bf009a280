#include "organizer/config/pages/node_pages_panel.h"

#include "organizer/config/pages/colors_page.h"
#include "organizer/config/pages/option_boxes.h"
#include "organizer/config/pages/popup_page.h"
#include "organizer/config/pages/schedule_page.h"
#include "organizer/shared-ui/editor_when_shown.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace config {

NodePagesPanel::NodePagesPanel(TSynZYMacroSyn* highlighter, QWidget* parent)
    : QWidget(parent), highlighter_(highlighter) {
    setObjectName(QStringLiteral("Panel1"));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PG"));
    buildMacroPage(highlighter);
    popupPage_ = new PopupPage;
    popupPage_->setObjectName(QStringLiteral("TS2"));
    pages_->addTab(popupPage_, QStringLiteral("Popup"));
    colorsPage_ = new ColorsPage;
    colorsPage_->setObjectName(QStringLiteral("TS3"));
    pages_->addTab(colorsPage_, QStringLiteral("Colors"));
    schedulePage_ = new SchedulePage;
    schedulePage_->setObjectName(QStringLiteral("TS4"));
    pages_->addTab(schedulePage_, QStringLiteral("Schedule"));
    optionBoxes_ = new OptionBoxes(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_, 1);
    layout->addWidget(optionBoxes_);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Panel1Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->hide();
    layout->addWidget(caption_, 1);
}

void NodePagesPanel::setSelectionCaption(const QString& caption) {
    if (caption_->text() != caption)
        caption_->setText(caption);
    const bool showPages = caption.isEmpty();
    if (optionBoxes_->isVisibleTo(this) != showPages || caption_->isVisibleTo(this) == showPages) {
        optionBoxes_->setVisible(showPages);
        pages_->setVisible(showPages);
        caption_->setVisible(!showPages);
    }
}

QString NodePagesPanel::selectionCaption() const {
    return caption_->text();
}

NodePagesPanel::~NodePagesPanel() = default;

void NodePagesPanel::attach(NodePagesWiring wiring) {
    delete controller_;
    controller_ = new NodePages(pages_, macroEditor_, highlighter_, popupPage_, colorsPage_,
                                schedulePage_, optionBoxes_, std::move(wiring), this);
}

void NodePagesPanel::buildMacroPage(TSynZYMacroSyn* highlighter) {
    macroPage_ = new QWidget;
    macroPage_->setObjectName(QStringLiteral("TS1"));
    pages_->addTab(macroPage_, QStringLiteral("Macro"));
    macroEditor_ = new QsciScintilla(macroPage_);
    macroEditor_->setObjectName(QStringLiteral("Memo1"));
    macroEditor_->setUtf8(true);
    macroEditor_->setEolMode(QsciScintilla::EolWindows);
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::TypeWriter);
    macroEditor_->setFont(courier);
    if (highlighter) {
        highlighter->setBaseFont(courier);
        zymacro::SetLexerWhenShown(macroEditor_, highlighter);
    }
    macroEditor_->setMarginType(0, QsciScintilla::NumberMargin);
    zymacro::SetMarginWidthForText(macroEditor_, 0, QStringLiteral("0000"));
    macroEditor_->setCaretLineVisible(true);
    macroEditor_->setCaretLineBackgroundColor(Qt::yellow);
    macroEditor_->setWrapMode(QsciScintilla::WrapWord);
    // The hint floats over the editor; it shows only for a moment after a Ctrl+click.
    hintLabel_ = new QLabel(macroEditor_);
    hintLabel_->setObjectName(QStringLiteral("stLabel"));
    hintLabel_->setAutoFillBackground(true);
    QPalette info = hintLabel_->palette();
    info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
    info.setColor(QPalette::WindowText, info.color(QPalette::ToolTipText));
    hintLabel_->setPalette(info);
    hintLabel_->hide();
    auto* layout = new QVBoxLayout(macroPage_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(macroEditor_);
}

QComboBox* NodePagesPanel::schemaBox() const {
    return colorsPage_->schemaBox();
}
QComboBox* NodePagesPanel::colorElementBox() const {
    return colorsPage_->attributeBox();
}
QWidget* NodePagesPanel::optionsPanel() const {
    return optionBoxes_;
}
QCheckBox* NodePagesPanel::snippetBox() const {
    return optionBoxes_->snippet();
}
QCheckBox* NodePagesPanel::orphanBox() const {
    return optionBoxes_->orphan();
}
QCheckBox* NodePagesPanel::logSessionBox() const {
    return optionBoxes_->logSession();
}

} // namespace config
