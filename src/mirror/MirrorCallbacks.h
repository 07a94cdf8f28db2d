#pragma once

#include "tracker/clsServer.h"

#include <QString>

#include <memory>
#include <vector>

using ServerBatch = std::vector<std::unique_ptr<clsServer>>;

// What a listing client reports while it reads another tracker's reply.
class MirrorCallbacks {
public:
    virtual ~MirrorCallbacks() = default;
    // Once per client, when the first block header has been read.
    virtual void CallBackGotServerCount(const QString& sTracker, qint32 lCount) = 0;
    // After every chunk, with the entries read from it (maybe none).
    virtual void CallBackServerData(ServerBatch colServers) = 0;
    // Once, when the reply is complete; the client may be released here, so
    // the address comes as a copy.
    virtual void CallBackListingComplete(QString sTracker, qint16 nSocket) = 0;
};
