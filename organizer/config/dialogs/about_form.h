#pragma once
// Help > About Wayfold: the product, its version and build, links to the maker's pages,
// the licence terms and the change history. Created at start, shown modally.
#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace config {

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }
    QPlainTextEdit* licenseMemo() const { return licenseMemo_; }
    QPlainTextEdit* historyMemo() const { return historyMemo_; }
    QLabel* versionLabel() const { return versionLabel_; }
    QLabel* buildLabel() const { return buildLabel_; }

    // Opens a web page; the desktop's browser unless a test says otherwise.
    std::function<bool(const QUrl&)> openPage;

    // The addresses behind the link labels, by their 1-based tag.
    static QUrl linkAddress(int tag);

    void Link1Click(int tag);
    void Link4Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLink(const QString& text, int tag);
    void AboutPopupMenuPopup(QPlainTextEdit* memo, const QPoint& at);

    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* licenseMemo_ = nullptr;
    QPlainTextEdit* historyMemo_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    QLabel* buildLabel_ = nullptr;
};

} // namespace config
