#include "organizer/shared-ui/margin_width.h"

#include <QEvent>
#include <QMap>
#include <QObject>
#include <QString>

#include <Qsci/qsciscintilla.h>

namespace zymacro {

namespace {

// Holds the widths asked for while the editor was hidden, the latest per margin, and
// applies them at the editor's first Show.
class PendingMarginWidths : public QObject {
public:
    static constexpr const char* Name = "zymacroPendingMarginWidths";

    explicit PendingMarginWidths(QsciScintilla* editor) : QObject(editor), editor_(editor) {
        setObjectName(QLatin1String(Name));
        editor->installEventFilter(this);
    }

    QMap<int, QString> texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == editor_ && event->type() == QEvent::Show) {
            editor_->removeEventFilter(this);
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                editor_->setMarginWidth(it.key(), it.value());
            deleteLater();
        }
        return false;
    }

private:
    QsciScintilla* editor_;
};

} // namespace

void SetMarginWidthForText(QsciScintilla* editor, int margin, const QString& text) {
    auto* pending = static_cast<PendingMarginWidths*>(editor->findChild<QObject*>(
        QLatin1String(PendingMarginWidths::Name), Qt::FindDirectChildrenOnly));
    // An empty text measures nothing; a shown editor measures at once.
    if (editor->isVisible() || text.isEmpty()) {
        if (pending)
            pending->texts.remove(margin);
        editor->setMarginWidth(margin, text);
        return;
    }
    if (!pending)
        pending = new PendingMarginWidths(editor);
    pending->texts.insert(margin, text);
}

} // namespace zymacro
