#pragma once

#include <QtGlobal>

// Progress through one listing reply of another tracker.
struct clsServerInfoHeader {
    // 1 + the bytes consumed by earlier chunks that ended inside the reply.
    qint32 CurrentDataOffset = 1;
    // 1 + the number of chunks that ended inside the reply.
    qint32 HeaderSeqID = 1;
    // The size and count fields of the last block header read.
    qint32 DataSize = 0;
    qint32 ServerCount = 0;
    // Entries read so far from this reply.
    qint32 ServersSoFar = 0;
};
