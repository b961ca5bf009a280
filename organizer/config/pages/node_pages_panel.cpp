#include "organizer/config/pages/node_pages_panel.h"

#include "organizer/core/colors.h"
#include "organizer/shared-ui/zymacro_highlighter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace config {

NodePagesPanel::NodePagesPanel(TSynZYMacroSyn* highlighter, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PG"));
    buildMacroPage(highlighter);
    for (const auto& [name, title] :
         {std::pair{"TS2", "Popup"}, std::pair{"TS3", "Colors"}, std::pair{"TS4", "Schedule"}}) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        pages_->addTab(page, QString::fromLatin1(title));
    }
    buildColorsPage();
    buildOptions();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_, 1);
    layout->addWidget(optionsPanel_);
}

void NodePagesPanel::buildMacroPage(TSynZYMacroSyn* highlighter) {
    macroPage_ = new QWidget;
    macroPage_->setObjectName(QStringLiteral("TS1"));
    pages_->addTab(macroPage_, QStringLiteral("Macro"));
    macroEditor_ = new QsciScintilla(macroPage_);
    macroEditor_->setObjectName(QStringLiteral("Memo1"));
    macroEditor_->setUtf8(true);
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::TypeWriter);
    macroEditor_->setFont(courier);
    if (highlighter) {
        highlighter->setBaseFont(courier);
        macroEditor_->setLexer(highlighter);
    }
    macroEditor_->setMarginType(0, QsciScintilla::NumberMargin);
    macroEditor_->setMarginWidth(0, QStringLiteral("0000"));
    macroEditor_->setCaretLineVisible(true);
    macroEditor_->setCaretLineBackgroundColor(Qt::yellow);
    macroEditor_->setWrapMode(QsciScintilla::WrapWord);
    auto* layout = new QVBoxLayout(macroPage_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(macroEditor_);
}

void NodePagesPanel::buildColorsPage() {
    QWidget* colors = pages_->widget(2);
    schemaBox_ = new QComboBox(colors);
    schemaBox_->setObjectName(QStringLiteral("cbSchema"));
    colorElementBox_ = new QComboBox(colors);
    colorElementBox_->setObjectName(QStringLiteral("CB"));
    // The nine schema names, then the five colour elements.
    for (const organizer::ColorSchema& schema : organizer::BuiltInSchemas)
        schemaBox_->addItem(QString::fromLatin1(schema.name));
    schemaBox_->addItem(QString::fromLatin1(organizer::EmulatorSchemaName));
    schemaBox_->setMaxVisibleItems(schemaBox_->count());
    schemaBox_->setCurrentIndex(0);
    for (const char* element : {"Normal", "Bold", "Blink", "Reverse", "URL"})
        colorElementBox_->addItem(QString::fromLatin1(element));
    colorElementBox_->setCurrentIndex(0);
    auto* layout = new QHBoxLayout(colors);
    layout->addWidget(schemaBox_);
    layout->addWidget(colorElementBox_);
    layout->addStretch(1);
}

void NodePagesPanel::buildOptions() {
    optionsPanel_ = new QWidget(this);
    optionsPanel_->setObjectName(QStringLiteral("pnOptions"));
    auto* layout = new QHBoxLayout(optionsPanel_);
    for (const auto& [name, caption] :
         {std::pair{"cbSnippet", "Snippet"}, std::pair{"cbOrphan", "Orphan"},
          std::pair{"cbLogSession", "Log session"}, std::pair{"cbSchedule", "Scheduled execution"},
          std::pair{"cbHide", "Hide from Popup menu"}}) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), optionsPanel_);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        if (qstrcmp(name, "cbLogSession") == 0)
            logSessionBox_ = box;
    }
    layout->addStretch(1);
}

} // namespace config
