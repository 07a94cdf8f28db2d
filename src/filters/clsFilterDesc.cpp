/*
 * The description rule kind: a text rule tagged "2" that reads each server's Description.
 */
#include "filters/clsFilterDesc.h"

#include "tracker/clsServer.h"

clsFilterDesc::clsFilterDesc()
    : clsFilterText(QLatin1Char('2'), QLatin1String(" servers if the Description "),
                    [](const clsServer& objServer) { return objServer.Description(); }) {}
