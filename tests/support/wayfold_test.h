#pragma once
// Registration of Qt Test classes: every class named with WAYFOLD_TEST in a test folder
// runs in that folder's single test executable.
#include <QObject>
#include <QString>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace wayfold_test {

struct Entry {
    const char* name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<Entry>& registry();

template <class T> struct Registrar {
    explicit Registrar(const char* name) {
        registry().push_back({name, [] { return std::make_unique<T>(); }});
    }
};

// Steps that run once in the test executable, after the application object exists and
// before the first test class: a test folder sets up what all of its classes rely on.
std::vector<std::function<void()>>& setupSteps();
struct SetupStep {
    explicit SetupStep(std::function<void()> step) { setupSteps().push_back(std::move(step)); }
};

// The private folder this test process runs in: HOME, the XDG folders and the settings
// store all lie below it.
QString sandboxFolder();

// A path under the source tree's tests/fixtures folder.
QString fixturePath(const QString& relative);

} // namespace wayfold_test

#define WAYFOLD_TEST(Class)                                                                        \
    static ::wayfold_test::Registrar<Class> wayfold_registrar_##Class(#Class);
