/*
 * Holds two independent flags and stores each new value before signalling it, so a slot that reads
 * back sees it.
 */
#include "organizer/config/file/document_state.h"

namespace config {

void DocumentState::setModified(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified);
}

void DocumentState::setNodeEditsPending(bool pending) {
    if (nodeEditsPending_ == pending)
        return;
    nodeEditsPending_ = pending;
    emit nodeEditsPendingChanged(pending);
}

} // namespace config
