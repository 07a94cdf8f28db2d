#pragma once

#include <QDateTime>
#include <QString>

// "dd/mm/yyyy hh:mm:ss" on the 24-hour clock, as log lines and reports show it.
inline QString Timestamp(const QDateTime& dtWhen) {
    return dtWhen.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}
