#pragma once

#include "logging/ActivityLog.h"
#include "logging/clsLog.h"
#include "tracker/DefaultRuleJudge.h"
#include "tracker/clsServers.h"

#include <QDateTime>

class Clock;
class HostView;
class clsSettings;

// The tracker's process-wide objects: one context per running service (and
// one per test), so no state is shared between them.
class TrackerContext {
public:
    TrackerContext(const Clock& objClock, clsSettings& objSettings, HostView& objView,
                   const QString& sDataFolder);
    TrackerContext(const TrackerContext&) = delete;
    TrackerContext& operator=(const TrackerContext&) = delete;

    const Clock& clock;
    clsSettings& settings;
    HostView& view;

    clsLog Log;
    ActivityLog Activity;
    DefaultRuleJudge Judge;
    // The tracker's server list.
    clsServers Servers;
    QDateTime StartTime;
    // Listing requests answered since start-up, blocked ones included.
    quint32 ListingCounter = 0;

    void AddLogLine(const QString& sText, qint32 lCategory) {
        Activity.AddLogLine(sText, lCategory);
    }
    // Whether a client address is on the blocked list.
    bool AddressIsBlocked(const QString& sIP) const;
    // Stores a new or refreshed entry in the tracker's list and logs it.
    void StoreServer(std::unique_ptr<clsServer> objServer);
};
