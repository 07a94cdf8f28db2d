#pragma once

#include "tracker/Clock.h"

// A clock that shows whatever time the test sets.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime dtNow = QDateTime(QDate(2002, 3, 5), QTime(12, 0, 0)))
        : m_dtNow(std::move(dtNow)) {}

    QDateTime now() const override { return m_dtNow; }
    void Set(const QDateTime& dtNow) { m_dtNow = dtNow; }
    void AddSecs(qint64 lSeconds) { m_dtNow = m_dtNow.addSecs(lSeconds); }

private:
    QDateTime m_dtNow;
};
