/*
 * Copies a mirror list and refuses duplicate addresses.
 */
#include "settings/clsMirroredTracker.h"

#include "logging/AppError.h"

#include <QSet>

MirrorList CopyMirrorList(const MirrorList& colTrackerMirrors) {
    MirrorList colCopy;
    QSet<QString> setKeys;
    for (const clsMirroredTracker& objSource : colTrackerMirrors) {
        // Case folding makes "Tracker" and "tracker" the same key, so the second one throws.
        const QString sKey = objSource.Address.toCaseFolded();
        if (setKeys.contains(sKey))
            throw AppError::DuplicateKeyIn(QStringLiteral("CopyMirrorList()"));
        setKeys.insert(sKey);
        colCopy << objSource.Clone();
    }
    return colCopy;
}
