#pragma once

#include "filters/clsFilterRules.h"
#include "filters/clsIPRanges.h"
#include "logging/ActivityLog.h"
#include "logging/clsLog.h"
#include "tracker/ServerJudge.h"
#include "tracker/clsServers.h"

#include <QDateTime>

class Clock;
class HostView;
class clsSettings;

// The tracker's process-wide objects: one context per running service (and
// one per test), so no state is shared between them. It judges the entries of
// its lists by the live rules and the default rule.
class TrackerContext : public ServerJudge {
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
    // The live rule list, and the client addresses that are blocked.
    std::unique_ptr<clsFilterRules> Rules;
    std::unique_ptr<clsIPRanges> BlockedRanges;
    // The tracker's server list.
    clsServers Servers;
    QDateTime StartTime;
    // Listing requests answered since start-up, blocked ones included.
    quint32 ListingCounter = 0;

    void AddLogLine(const QString& sText, qint32 lCategory) {
        Activity.AddLogLine(sText, lCategory);
    }
    bool AddressIsBlocked(const QString& sIP) const { return BlockedRanges->AddressIsBlocked(sIP); }
    Verdict Judge(const clsServer& objServer) const override;
    // Stores a new or refreshed entry in the tracker's list and logs it.
    void StoreServer(std::unique_ptr<clsServer> objServer);
};
