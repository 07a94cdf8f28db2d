/*
 * Builds the tracker's shared objects and decides for its lists whether an entry is hidden, using
 * the live rules and the default rule from settings.
 */
#include "tracker/TrackerContext.h"

#include "settings/clsSettings.h"
#include "tracker/Clock.h"
#include "tracker/HostView.h"

TrackerContext::TrackerContext(const Clock& objClock, clsSettings& objSettings, HostView& objView,
                               const QString& sDataFolder)
    : clock(objClock), settings(objSettings), view(objView),
      Log(sDataFolder, objSettings, objClock,
          [&objView](const QString& sTitle, const QString& sText) {
              objView.ShowError(sTitle, sText);
          }),
      Activity(objSettings, objClock, Log), Rules(std::make_unique<clsFilterRules>()),
      BlockedRanges(std::make_unique<clsIPRanges>()), Servers(this), StartTime(objClock.now()) {
    // The tracker's own list logs each server it adds.
    Servers.SendStatusMsgs = true;
}

ServerJudge::Verdict TrackerContext::Judge(const clsServer& objServer) const {
    return Rules->Judge(objServer, settings.FilterDefault());
}

void TrackerContext::StoreServer(std::unique_ptr<clsServer> objServer) {
    // Position 0 appends, so a refreshed entry moves to the end.
    const clsServer& objStored = Servers.AddOrUpdate(std::move(objServer), 0);
    Log.NewServerInfo(objStored);
}
