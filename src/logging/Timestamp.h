#pragma once

#include <QDateTime>
#include <QString>

#include <cstdio>

// "dd/mm/yyyy hh:mm:ss" on the 24-hour clock, as log lines and reports show
// it. Written by hand: it runs for every log line.
inline QString Timestamp(const QDateTime& dtWhen) {
    const QDate dtDay = dtWhen.date();
    const QTime dtTime = dtWhen.time();
    char sText[32];
    const int nLength = std::snprintf(sText, sizeof sText, "%02d/%02d/%04d %02d:%02d:%02d",
                                      dtDay.day(), dtDay.month(), dtDay.year(), dtTime.hour(),
                                      dtTime.minute(), dtTime.second());
    return QString::fromLatin1(sText, nLength);
}
