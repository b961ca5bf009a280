// Built by the checks with warnings as errors: with DROP_OUTCOME the caller drops the
// outcome of an operation that can fail, which must not build; without it, it builds.
#include "platform/outcome.h"

platform::Outcome<> saveSomething();
platform::Outcome<int> countSomething();

void caller() {
#ifdef DROP_OUTCOME
    saveSomething();
#else
    if (!saveSomething().ok())
        return;
    (void)countSomething().valueOr(0);
#endif
}
