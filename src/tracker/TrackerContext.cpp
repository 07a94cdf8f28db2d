#include "tracker/TrackerContext.h"

#include "tracker/Clock.h"
#include "tracker/HostView.h"

TrackerContext::TrackerContext(const Clock& objClock, clsSettings& objSettings, HostView& objView,
                               const QString& sDataFolder)
    : clock(objClock), settings(objSettings), view(objView),
      Log(sDataFolder, objSettings, objClock,
          [&objView](const QString& sTitle, const QString& sText) {
              objView.ShowError(sTitle, sText);
          }),
      Activity(objSettings, objClock, Log), Judge(objSettings), Servers(this),
      StartTime(objClock.now()) {
    Servers.SendStatusMsgs = true;
}

bool TrackerContext::AddressIsBlocked(const QString& sIP) const {
    Q_UNUSED(sIP)
    return false; // no blocked ranges are kept yet
}

void TrackerContext::StoreServer(std::unique_ptr<clsServer> objServer) {
    const clsServer& objStored = Servers.AddOrUpdate(std::move(objServer), 0);
    Log.NewServerInfo(objStored);
}
