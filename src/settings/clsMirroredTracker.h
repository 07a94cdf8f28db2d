#pragma once

#include <QList>
#include <QString>

// One other tracker to mirror.
struct clsMirroredTracker {
    // Host name or dotted address, reached on its listing port.
    QString Address;
    bool Enabled = false;

    clsMirroredTracker Clone() const { return *this; }
    bool operator==(const clsMirroredTracker&) const = default;
};

using MirrorList = QList<clsMirroredTracker>;

// A copy of the list in which no two addresses are the same, letter case
// aside; a second one fails the copy with the duplicate-key error.
MirrorList CopyMirrorList(const MirrorList& colTrackerMirrors);
