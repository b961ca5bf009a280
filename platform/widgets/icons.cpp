#include "platform/widgets/icons.h"

#include "platform/prerendered_pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QWindow>

#include <optional>
#include <utility>

namespace platform {

namespace {

// Where the resource keeps the bundled pictures: commands and the suite's own pictures
// at the top, the application and file-type pictures in the folders the desktop's
// icon themes give them.
QString bundledPath(const QString& name) {
    for (const char* folder : {"", "apps/", "mimetypes/"}) {
        QString path =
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

// Draws one bundled SVG picture the way Qt's SVG icon engine draws a file: at the size
// asked for with its proportions kept, the other modes made from the normal picture by
// the style, every pixmap kept in the pixmap cache. A size the build drew beforehand is
// taken from its table; any other size is drawn from the file by Qt's SVG picture
// reader, which fills a transparent image of that size as the build's drawing does
// (platform/tools/picture_render.h). The programs do not link Qt's SVG module: it is loaded
// only when such a size is first drawn. The bundled files are all valid pictures.
class BundledPictureEngine : public QIconEngine {
public:
    explicit BundledPictureEngine(QString path) : path_(std::move(path)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return drawnSize(size);
    }
    // One picture serves both states.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QString key = QStringLiteral("wayfold_picture_%1_%2x%3_%4")
                                .arg(path_)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        const QSize drawn = drawnSize(size);
        if (drawn.isEmpty())
            return pm;
        QImage image = prerenderedPicture(path_, drawn);
        if (image.isNull()) {
            QImageReader reader(path_);
            reader.setScaledSize(drawn);
            image = reader.read();
        }
        pm = QPixmap::fromImage(image);
        // As an icon asks the application's style for its disabled, active and selected
        // looks.
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull())
                pm = generated;
        }
        if (!pm.isNull())
            QPixmapCache::insert(key, pm);
        return pm;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device())
            size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("svg"); }
    QIconEngine* clone() const override { return new BundledPictureEngine(*this); }

protected:
    BundledPictureEngine(const BundledPictureEngine& other)
        : QIconEngine(other), path_(other.path_), defaultSize_(other.defaultSize_) {}
    const QString& path() const { return path_; }

private:
    // The picture's size within `size`; empty when it cannot be drawn.
    QSize drawnSize(const QSize& size) {
        if (!defaultSize_) {
            if (const std::optional<QSize> prepared = prerenderedDefaultSize(path_))
                defaultSize_ = *prepared;
            else
                defaultSize_ = QImageReader(path_).size(); // invalid when unreadable
        }
        QSize drawn = *defaultSize_;
        if (!drawn.isValid())
            return {};
        if (!drawn.isNull())
            drawn.scale(size, Qt::KeepAspectRatio);
        return drawn.isEmpty() ? QSize() : drawn;
    }

    QString path_;
    std::optional<QSize> defaultSize_; // the file's own size, once asked
};

QIcon bundledPicture(const QString& path) {
    return QIcon(new BundledPictureEngine(path));
}

// An application picture as a window's icon: it names the sizes the build drew, so that
// a window is handed to the window manager with each of them drawn already, rather than
// at sizes the SVG picture reader would draw while the window is made.
class ApplicationPictureEngine : public BundledPictureEngine {
public:
    using BundledPictureEngine::BundledPictureEngine;
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return prerenderedSizes(path());
    }
    QIconEngine* clone() const override { return new ApplicationPictureEngine(*this); }

private:
    ApplicationPictureEngine(const ApplicationPictureEngine& other) = default;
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
    return bundledPicture(path);
}

QIcon themedIcon(const QString& name) {
    if (name.isEmpty())
        return {};
    const QString path = bundledPath(name);
    // Without a bundled picture only the theme can tell whether the icon is null.
    if (path.isEmpty())
        return QIcon::fromTheme(name);
    return iconOnDemand([name, path] { return QIcon::fromTheme(name, bundledPicture(path)); });
}

namespace {

// Runs `then` once the first window other than a splash screen has been exposed (and so
// painted) and the loop has gone round.
class AfterFirstExpose : public QObject {
public:
    explicit AfterFirstExpose(std::function<void()> then)
        : QObject(QCoreApplication::instance()), then_(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A splash screen shows while the main window is still being made.
        if (event->type() == QEvent::Expose && watched->isWindowType() && !due_ &&
            static_cast<QWindow*>(watched)->type() != Qt::SplashScreen) {
            due_ = true;
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool due_ = false;
};

} // namespace

void setApplicationIdentity(const QString& iconName, const QString& desktopFileName) {
    QGuiApplication::setDesktopFileName(desktopFileName);
    if (!hasBundledIcon(iconName) || !QCoreApplication::instance()) {
        QGuiApplication::setWindowIcon(themedIcon(iconName));
        return;
    }
    // Asking the icon theme reads its indexes, which every window's creation would wait
    // for: the bundled picture goes first, and an installed one of the theme takes its
    // place once the first window shows.
    QGuiApplication::setWindowIcon(QIcon(new ApplicationPictureEngine(bundledPath(iconName))));
    new AfterFirstExpose([iconName] {
        if (QIcon::hasThemeIcon(iconName))
            QGuiApplication::setWindowIcon(QIcon::fromTheme(iconName));
    });
}

} // namespace platform
