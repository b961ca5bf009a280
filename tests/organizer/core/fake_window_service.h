#pragma once
// A window service that records what is asked of it, with window titles a test sets.
#include "platform/window_service.h"

#include <QStringList>

#include <functional>

class FakeWindowService : public platform::WindowService {
public:
    struct Log {
        QStringList calls; // "minimize", "titles", "tile"
    };
    explicit FakeWindowService(Log& log) : log_(log) {}

    // Called at every title query; returns the titles of that moment.
    std::function<QStringList()> titles = [] { return QStringList(); };

    bool available() const override { return true; }
    void minimizeAll() override { log_.calls.append(QStringLiteral("minimize")); }
    void tileHorizontally() override { log_.calls.append(QStringLiteral("tile")); }
    QStringList windowTitles() override {
        log_.calls.append(QStringLiteral("titles"));
        return titles();
    }

private:
    Log& log_;
};
