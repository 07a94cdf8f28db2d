/*
 * The port rule kind: a number rule tagged "3" that reads each server's Port.
 */
#include "filters/clsFilterPort.h"

#include "tracker/clsServer.h"

clsFilterPort::clsFilterPort()
    : clsFilterNumber(QLatin1Char('3'), QLatin1String(" servers if the Port is "),
                      [](const clsServer& objServer) { return objServer.Port(); }) {}
