#pragma once

#include <QDateTime>

// The tracker's view of the local date and time. The program uses the system
// clock; tests set the time by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // Minute boundaries crossed between two moments: the difference in
    // minutes after cutting off the seconds, counted on the absolute time
    // line so a daylight-saving change moves nothing.
    static qint64 MinuteBoundaries(const QDateTime& dtFrom, const QDateTime& dtTo);
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
