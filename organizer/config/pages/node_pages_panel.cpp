/*
 * Starts with just a caption label and makes the tab pages, the option boxes and their controller
 * when first needed. The widget accessors go through build(), which works once and takes a
 * non-null pages_ as the sign that it is done. Until then the wiring waits in wiring_; build()
 * moves it into the NodePages controller, while a later attach() makes a controller directly. An
 * empty caption shows pages and boxes, any other text shows the label in their place.
 */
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

using zymacro::TSynZYMacroSyn;

NodePagesPanel::NodePagesPanel(TSynZYMacroSyn* highlighter, QWidget* parent)
    : QWidget(parent), highlighter_(highlighter) {
    setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("Panel1Caption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->hide();
    layout->addWidget(caption_, 1);
}

// pages_ is set before the other widgets are made, so a nested call returns at once instead of
// making a second set, but it may still find some members null.
void NodePagesPanel::build() {
    if (pages_)
        return;
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PG"));
    buildMacroPage(highlighter_);
    popupPage_ = new PopupPage;
    popupPage_->setObjectName(QStringLiteral("TS2"));
    pages_->addTab(popupPage_, QStringLiteral("Popup"));
    colorsPage_ = new ColorsPage;
    colorsPage_->setObjectName(QStringLiteral("TS3"));
    pages_->addTab(colorsPage_, QStringLiteral("Colors"));
    schedulePage_ = new SchedulePage;
    schedulePage_->setObjectName(QStringLiteral("TS4"));
    pages_->addTab(schedulePage_, QStringLiteral("Schedule"));
    optionBoxes_ = new OptionBoxes;

    // Above the caption; they show as long as it does not.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The pages have no parent until the layout gives them one; setVisible(true) before that would
    // open them as a separate window. Pages and caption both have stretch 1, so whichever shows
    // fills the pane.
    layout->insertWidget(0, pages_, 1);
    layout->insertWidget(1, optionBoxes_);
    const bool showPages = caption_->text().isEmpty();
    pages_->setVisible(showPages);
    optionBoxes_->setVisible(showPages);
    caption_->setVisible(!showPages);

    if (wiring_) {
        controller_ = new NodePages(pages_, macroEditor_, highlighter_, popupPage_, colorsPage_,
                                    schedulePage_, optionBoxes_, std::move(*wiring_), this);
        wiring_.reset();
    }
    // Emitted last so that receivers find all widgets and, if attach() came first, the controller.
    emit pagesBuilt();
}

void NodePagesPanel::setSelectionCaption(const QString& caption) {
    if (caption_->text() != caption)
        caption_->setText(caption);
    // The label must hold the new text by now, because build() reads it to choose what shows.
    const bool showPages = caption.isEmpty();
    if (!pages_) {
        if (showPages)
            build(); // shows the pages
        else
            caption_->setVisible(true);
        return;
    }
    // isVisibleTo(this) tells whether a child would show if the panel did, so the test also works
    // while the panel is hidden. Going from an empty caption to "Root node has no data", the boxes
    // give true against showPages false, and the three widgets swap.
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

// Before the build a second call simply replaces the stored wiring. Afterwards the old controller
// is deleted, so references taken earlier from controller() become invalid.
void NodePagesPanel::attach(NodePagesWiring wiring) {
    if (!pages_) {
        wiring_ = std::make_unique<NodePagesWiring>(std::move(wiring));
        return;
    }
    delete controller_;
    controller_ = new NodePages(pages_, macroEditor_, highlighter_, popupPage_, colorsPage_,
                                schedulePage_, optionBoxes_, std::move(wiring), this);
}

// Without a prior attach(), build() leaves controller_ null and there is nothing to return.
NodePages& NodePagesPanel::controller() {
    build();
    return *controller_;
}

void NodePagesPanel::showFocusedNode() {
    if (!pages_) {
        // A busy tree or pending edits stop even the selection state from changing; an unset
        // callback counts as false.
        if (!wiring_ || (wiring_->treeBusy && wiring_->treeBusy()) ||
            (wiring_->editsPending && wiring_->editsPending()))
            return;
        if (wiring_->showSelectionState)
            wiring_->showSelectionState();
        // Showing the selection state can set an empty caption, which builds the pages. If they
        // still do not exist, there is no page to load a node into.
        if (!pages_)
            return;
    }
    controller().ShowFocusedNode();
}

// If the pages exist, wire runs before this returns and receiver plays no part.
void NodePagesPanel::whenBuilt(QObject* receiver, std::function<void()> wire) {
    if (pages_) {
        wire();
        return;
    }
    connect(this, &NodePagesPanel::pagesBuilt, receiver, std::move(wire), Qt::SingleShotConnection);
}

// Even a plain query through these accessors creates the pages; ask isBuilt() first where that is
// unwanted.
QTabWidget* NodePagesPanel::pages() {
    build();
    return pages_;
}
QWidget* NodePagesPanel::macroPage() {
    build();
    return macroPage_;
}
QsciScintilla* NodePagesPanel::macroEditor() {
    build();
    return macroEditor_;
}
QLabel* NodePagesPanel::hintLabel() {
    build();
    return hintLabel_;
}
PopupPage* NodePagesPanel::popupPage() {
    build();
    return popupPage_;
}
ColorsPage* NodePagesPanel::colorsPage() {
    build();
    return colorsPage_;
}
SchedulePage* NodePagesPanel::schedulePage() {
    build();
    return schedulePage_;
}
OptionBoxes* NodePagesPanel::optionBoxes() {
    build();
    return optionBoxes_;
}

void NodePagesPanel::buildMacroPage(TSynZYMacroSyn* highlighter) {
    macroPage_ = new QWidget;
    macroPage_->setObjectName(QStringLiteral("TS1"));
    pages_->addTab(macroPage_, QStringLiteral("Macro"));
    macroEditor_ = new QsciScintilla(macroPage_);
    macroEditor_->setObjectName(QStringLiteral("Memo1"));
    macroEditor_->setAccessibleName(QStringLiteral("Macro editor"));
    macroEditor_->setUtf8(true);
    macroEditor_->setEolMode(QsciScintilla::EolWindows);
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::TypeWriter);
    macroEditor_->setFont(courier);
    if (highlighter) {
        // A lexer's style fonts take precedence over the editor's setFont(), so the highlighter
        // needs the same font.
        highlighter->setBaseFont(courier);
        zymacro::setLexerWhenShown(macroEditor_, highlighter);
    }
    macroEditor_->setMarginType(0, QsciScintilla::NumberMargin);
    zymacro::setMarginWidthForText(macroEditor_, 0, QStringLiteral("0000"));
    macroEditor_->setCaretLineVisible(true);
    macroEditor_->setCaretLineBackgroundColor(Qt::yellow);
    macroEditor_->setWrapMode(QsciScintilla::WrapWord);
    // The hint floats over the editor; it shows only for a moment after a Ctrl+click.
    hintLabel_ = new QLabel(macroEditor_);
    hintLabel_->setObjectName(QStringLiteral("stLabel"));
    // A QLabel normally paints no background, so the editor's text would show through. The fill
    // uses the Window role, which is why the tooltip colours are copied into it.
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

QComboBox* NodePagesPanel::schemaBox() {
    return colorsPage()->schemaBox();
}
QComboBox* NodePagesPanel::colorElementBox() {
    return colorsPage()->attributeBox();
}
QWidget* NodePagesPanel::optionsPanel() {
    return optionBoxes();
}
QCheckBox* NodePagesPanel::snippetBox() {
    return optionBoxes()->snippet();
}
QCheckBox* NodePagesPanel::orphanBox() {
    return optionBoxes()->orphan();
}
QCheckBox* NodePagesPanel::logSessionBox() {
    return optionBoxes()->logSession();
}

} // namespace config
