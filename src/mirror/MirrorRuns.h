#pragma once

#include "mirror/MirrorCallbacks.h"
#include "mirror/clsTracker.h"
#include "tracker/SocketArray.h"

#include <QObject>

#include <map>
#include <memory>

class TrackerContext;

// Mirror runs: each run connects to every enabled mirror source at once,
// reads its list and stores the entries as mirrored ones.
class MirrorRuns : public QObject, public MirrorCallbacks {
    Q_OBJECT

public:
    MirrorRuns(TrackerContext& objContext, quint16 nPort, QObject* pParent = nullptr);

    // Starts a run with the sources stored now and returns at once. The
    // connections of the previous run are closed first.
    void DoMirror();

    SocketArray& sckTracker() { return m_sckTracker; }
    // The clients still reading, by socket number.
    qsizetype ClientCount() const { return qsizetype(colTrackers.size()); }

    void CallBackGotServerCount(const QString& sTracker, qint32 lCount) override;
    void CallBackServerData(ServerBatch colServers) override;
    void CallBackListingComplete(QString sTracker, qint16 nSocket) override;

private:
    void sckTracker_Connect(SocketArray::Number n);
    void sckTracker_DataArrival(SocketArray::Number n);
    void sckTracker_Error(SocketArray::Number n);
    clsTracker& Client(SocketArray::Number n) const;
    void CloseTrackerSocket(SocketArray::Number n);

    TrackerContext& m_objContext;
    quint16 m_nPort;
    SocketArray m_sckTracker;
    std::map<SocketArray::Number, std::unique_ptr<clsTracker>> colTrackers;
};
