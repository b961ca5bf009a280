#pragma once
// The two levels of unsaved state of the open connection file: the file is modified
// (the title's "*") from the first tree or node change until it is saved, and the
// focused node has edits pending (status panel 2 "Modified") from the first change in
// the node pages until they are applied or dropped. The window shows both; every
// question before the tree is replaced or the window closes reads them here.
#include "platform/file_stamp.h"

#include <QObject>

namespace config {

class DocumentState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool modified() const { return modified_; }
    bool nodeEditsPending() const { return nodeEditsPending_; }

    // The connection file as the window last read or wrote it.
    platform::KnownFile& onDisk() { return onDisk_; }

    // Each setter signals only a change.
    void setModified(bool modified);
    void setNodeEditsPending(bool pending);

signals:
    void modifiedChanged(bool modified);
    void nodeEditsPendingChanged(bool pending);

private:
    bool modified_ = false;
    bool nodeEditsPending_ = false;
    platform::KnownFile onDisk_;
};

} // namespace config
