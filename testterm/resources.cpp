#include "testterm/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerKestrumResources() {
    Q_INIT_RESOURCE(kestrum);
}

namespace kestrum {

void initKestrumResources() {
    static const bool registered = (registerKestrumResources(), true);
    Q_UNUSED(registered);
}

} // namespace kestrum
