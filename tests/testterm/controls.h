#pragma once
// Tests reach a window's controls the way a user's tools do: by the object names the
// program gives them. A control that is not there ends the run with its name, since no
// check of it can go on.
#include "testterm/tabs/tab.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

namespace control_test {

// The one control of type T named `name` below `root`. Two of that name would leave the
// test unsure which one it drives, so that ends the run too.
template <class T = QWidget> T* find(const QObject* root, const QString& name) {
    const QList<T*> found = root ? root->findChildren<T*>(name) : QList<T*>();
    if (found.size() != 1)
        qFatal("%d controls named %s", int(found.size()), qPrintable(name));
    return found.first();
}

// A control of a tab's page.
template <class T = QWidget> T* find(const kestrum::Tab& tab, const QString& name) {
    return find<T>(tab.page(), name);
}

} // namespace control_test
