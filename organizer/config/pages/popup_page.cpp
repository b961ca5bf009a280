/*
 * Builds a page that stacks a centred label above a text editor and keeps one of the two hidden.
 * The constructor makes both and then calls setPopupsShown, so the editor is what a new page
 * shows.
 */
#include "organizer/config/pages/popup_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace config {

PopupPage::PopupPage(QWidget* parent) : QWidget(parent) {
    disabledLabel_ = new QLabel(QStringLiteral("Popups are disabled"), this);
    disabledLabel_->setObjectName(QStringLiteral("lbNoPopups"));
    disabledLabel_->setAlignment(Qt::AlignCenter);
    editor_ = new QsciScintilla(this);
    editor_->setObjectName(QStringLiteral("Memo2"));
    editor_->setAccessibleName(QStringLiteral("Popup editor"));
    editor_->setUtf8(true);
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::TypeWriter);
    editor_->setFont(courier);
    // QScintilla gives margin 1 a width by default, so both are set to zero for the text to start
    // at the left edge.
    editor_->setMarginWidth(0, 0);
    editor_->setMarginWidth(1, 0);
    // The Tab key inserts blanks here.
    editor_->setIndentationsUseTabs(false);
    editor_->setEolMode(QsciScintilla::EolWindows);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(disabledLabel_);
    layout->addWidget(editor_, 1);
    setPopupsShown(true);
}

void PopupPage::setPopupsShown(bool shown) {
    editor_->setVisible(shown);
    disabledLabel_->setVisible(!shown);
}

} // namespace config
