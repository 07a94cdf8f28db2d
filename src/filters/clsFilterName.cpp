/*
 * The name rule kind: a text rule tagged "1" that reads each server's ServerName.
 */
#include "filters/clsFilterName.h"

#include "tracker/clsServer.h"

clsFilterName::clsFilterName()
    : clsFilterText(QLatin1Char('1'), QLatin1String(" servers if the Name "),
                    [](const clsServer& objServer) { return objServer.ServerName(); }) {}
