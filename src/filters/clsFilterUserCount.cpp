/*
 * The user count rule kind: a number rule tagged "5" that reads each server's UserCount, converted
 * to qint32.
 */
#include "filters/clsFilterUserCount.h"

#include "tracker/clsServer.h"

clsFilterUserCount::clsFilterUserCount()
    : clsFilterNumber(QLatin1Char('5'), QLatin1String(" servers if the User Count is "),
                      [](const clsServer& objServer) { return qint32(objServer.UserCount()); }) {}
