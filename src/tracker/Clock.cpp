/*
 * Floors both moments' epoch seconds to whole minutes and subtracts.
 */
#include "tracker/Clock.h"

namespace {

qint64 WholeMinutes(const QDateTime& dtWhen) {
    const qint64 lSeconds = dtWhen.toSecsSinceEpoch();
    // Rounds negatives down: -1 second gives minute -1.
    return lSeconds >= 0 ? lSeconds / 60 : -((-lSeconds + 59) / 60);
}

} // namespace

qint64 Clock::MinuteBoundaries(const QDateTime& dtFrom, const QDateTime& dtTo) {
    return WholeMinutes(dtTo) - WholeMinutes(dtFrom);
}
