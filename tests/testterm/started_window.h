#pragma once
// The main window's start-up (the settings load and the licence window) follows its first
// showing, queued for the event loop. Tests that go on from a started window run it the
// way the program's event loop does first, and nothing else that is queued yet: the
// window's paint and what waits for it come when the test lets events run.
#include "testterm/main_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>

namespace control_test {

inline void showStarted(kestrum::TForm1& form) {
    form.show();
    QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
    if (!form.started())
        qFatal("the main window's start-up did not run after its first showing");
}

} // namespace control_test
