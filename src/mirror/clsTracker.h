#pragma once

#include "mirror/MirrorCallbacks.h"
#include "mirror/clsServerInfoHeader.h"

#include <octavel/clsByteArray.h>

#include <QDateTime>
#include <QString>

#include <functional>

class Clock;
class QTcpSocket;

// Reads another tracker's listing reply as a Hotline client would. The reply
// arrives in chunks of any size; bytes of an entry or header cut by the end
// of a chunk are held back and read again with the next one.
class clsTracker {
public:
    clsTracker(QString sAddress, MirrorCallbacks& objMainForm, const Clock& objClock);

    QString Address;
    // The number of the mirror socket this client reads from.
    qint16 WinSockControl = 0;

    // Prepares a new reply and connects the socket to the tracker's port.
    void Connect(QTcpSocket& objSocket, quint16 nPort);
    // Reads the bytes of one data event.
    void ProcessListing(const octavel::clsByteArray& objBytes);

    const clsServerInfoHeader& Header() const { return objHeader; }
    // Bytes held back for the next chunk: never more than one entry.
    qint32 PendingSize() const { return objPending.Size(); }
    bool Complete() const { return m_bComplete; }

private:
    struct Cursor;
    void ReadHeader(Cursor& objCursor);
    // Reads the entry at the cursor; null when the entry itself refuses it.
    std::unique_ptr<clsServer> ReadEntry(Cursor& objCursor);

    MirrorCallbacks& m_objMainForm;
    const Clock& m_objClock;
    bool bAwaitingMagic = true;
    bool bAwaitingHeader = true;
    bool bCountReported = false;
    bool m_bComplete = false;
    octavel::clsByteArray objPending;
    clsServerInfoHeader objHeader;
};
