#include "platform/icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <utility>

namespace platform {

namespace {

// Where the resource keeps the bundled pictures: commands and the suite's own pictures
// at the top, the application and file-type pictures in the folders the desktop's
// icon themes give them.
QString bundledPath(const QString& name) {
    for (const char* folder : {"", "apps/", "mimetypes/"}) {
        const QString path =
            QStringLiteral(":/icons/") + QLatin1String(folder) + name + QStringLiteral(".svg");
        if (QFile::exists(path))
            return path;
    }
    return {};
}

// Stands in for the icon `make` makes, until something needs its pixels or sizes: then
// it makes it and hands every question to it. The icon made is asked through its public
// interface at a device pixel ratio of 1, which hands the questions on to its own engine
// unchanged, so that it draws and answers exactly as it would on its own.
class OnDemandEngine : public QIconEngine {
public:
    explicit OnDemandEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return made().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // `size` is in device pixels; the icon made takes it in its own pixels.
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        return made().pixmap(size / scale, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        made().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        made().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return made().availableSizes(mode, state);
    }
    QString iconName() override { return made().name(); }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("wayfold-on-demand"); }
    QIconEngine* clone() const override { return new OnDemandEngine(*this); }

private:
    OnDemandEngine(const OnDemandEngine& other)
        : QIconEngine(other), make_(other.make_), icon_(other.icon_), isMade_(other.isMade_) {}

    QIcon& made() {
        if (!isMade_) {
            icon_ = make_();
            isMade_ = true;
        }
        return icon_;
    }

    std::function<QIcon()> make_;
    QIcon icon_;
    bool isMade_ = false;
};

} // namespace

QIcon iconOnDemand(std::function<QIcon()> make) {
    return QIcon(new OnDemandEngine(std::move(make)));
}

bool hasBundledIcon(const QString& name) {
    return !name.isEmpty() && !bundledPath(name).isEmpty();
}

QIcon bundledIcon(const QString& name) {
    const QString path = name.isEmpty() ? QString() : bundledPath(name);
    if (path.isEmpty())
        return {};
    // Every bundled picture is a valid SVG, so the icon is not null.
    return iconOnDemand([path] { return QIcon(path); });
}

QIcon themedIcon(const QString& name) {
    if (name.isEmpty())
        return {};
    const QString path = bundledPath(name);
    // Without a bundled picture only the theme can tell whether the icon is null.
    if (path.isEmpty())
        return QIcon::fromTheme(name);
    return iconOnDemand([name, path] { return QIcon::fromTheme(name, QIcon(path)); });
}

void setApplicationIdentity(const QString& iconName, const QString& desktopFileName) {
    QGuiApplication::setDesktopFileName(desktopFileName);
    QGuiApplication::setWindowIcon(themedIcon(iconName));
}

} // namespace platform
