// Any listing reply, cut into chunks anywhere, reads to the same entries, the
// same count report and the same completion as the whole reply in one chunk
// (and as the reply a byte at a time, when it is small); between chunks the
// client never holds back more than one element, and the entries are the
// records the reply carries.
//
// Input: the chunk lengths come from the end of the input, the reply is the
// rest.
#include "mirror/clsTracker.h"
#include "tracker/Clock.h"

#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <span>
#include <vector>

namespace {

constexpr qint32 MagicSize = 6;
constexpr qint32 BlockHeaderSize = 8;
constexpr qint32 EntryFixedSize = 12;
// Name and description of at most 255 bytes each.
constexpr qint32 LargestEntry = EntryFixedSize + 255 + 255;
constexpr qint16 MirrorSocket = 3;
// Replies up to this size are also read a byte at a time.
constexpr std::size_t ByteByByteLimit = 512;

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2002, 3, 5), QTime(12, 0)); }
};

const QString TrackerAddress = QStringLiteral("10.0.0.5");

// What the client reported while it read one reply.
struct Reading {
    std::vector<QByteArray> arrEntries; // their listing records, in order
    std::vector<qint32> arrCounts;      // every count report
    std::size_t nDataCalls = 0;
    std::size_t nCompleteCalls = 0;

    bool SameResult(const Reading& objOther) const {
        return arrEntries == objOther.arrEntries && arrCounts == objOther.arrCounts &&
               nCompleteCalls == objOther.nCompleteCalls;
    }
};

class RecordingMainForm final : public MirrorCallbacks {
public:
    explicit RecordingMainForm(const Clock& objClock) : m_objClock(objClock) {}

    Reading objReading;

    void CallBackGotServerCount(const QString& sTracker, qint32 lCount) override {
        Check(sTracker == TrackerAddress);
        objReading.arrCounts.push_back(lCount);
    }
    void CallBackServerData(ServerBatch colServers) override {
        ++objReading.nDataCalls;
        for (const auto& objServer : colServers) {
            Check(objServer != nullptr);
            Check(objServer->ServerType() == clsServer::Mirrored);
            Check(objServer->LastCheckedIn == m_objClock.now());
            const octavel::clsByteArray objRecord = objServer->BuildListingEntry();
            const auto arrRecord = objRecord.Data();
            objReading.arrEntries.emplace_back(reinterpret_cast<const char*>(arrRecord.data()),
                                               qsizetype(arrRecord.size()));
        }
    }
    void CallBackListingComplete(QString sTracker, qint16 nSocket) override {
        Check(sTracker == TrackerAddress);
        Check(nSocket == MirrorSocket);
        ++objReading.nCompleteCalls;
    }

private:
    const Clock& m_objClock;
};

// Feeds the reply in chunks of the given lengths (cut short at its end), then
// the rest as one last chunk. Feeding stops once the reply is complete: the
// mirror run drops the client there.
Reading Read(std::span<const std::uint8_t> arrReply, const std::vector<std::size_t>& arrLengths) {
    const FixedClock objClock;
    RecordingMainForm objMainForm(objClock);
    clsTracker objClient(TrackerAddress, objMainForm, objClock);
    objClient.WinSockControl = MirrorSocket;

    std::size_t nFed = 0;
    std::size_t nChunks = 0;
    const auto fnFeed = [&](std::size_t nLength) {
        octavel::clsByteArray objChunk;
        objChunk.AppendBytes(arrReply.subspan(nFed, nLength));
        nFed += nLength;
        ++nChunks;
        objClient.ProcessListing(objChunk);

        const Reading& objReading = objMainForm.objReading;
        Check(objReading.nDataCalls == nChunks);
        Check(objReading.arrCounts.size() <= 1);
        Check(objReading.nCompleteCalls == (objClient.Complete() ? 1U : 0U));
        Check(objClient.PendingSize() >= 0);
        Check(objClient.PendingSize() <= LargestEntry + BlockHeaderSize);
        const clsServerInfoHeader& objHeader = objClient.Header();
        Check(qint64(objReading.arrEntries.size()) <= objHeader.ServersSoFar);
        if (objClient.Complete()) {
            Check(objHeader.ServersSoFar >= objHeader.ServerCount);
        } else {
            // Every byte fed so far is either read or held back, once.
            Check(std::size_t(objHeader.CurrentDataOffset - 1 + objClient.PendingSize()) == nFed);
            Check(std::size_t(objHeader.HeaderSeqID - 1) == nChunks);
        }
    };
    for (const std::size_t nLength : arrLengths) {
        if (objClient.Complete())
            break;
        fnFeed(std::min(nLength, arrReply.size() - nFed));
    }
    if (!objClient.Complete())
        fnFeed(arrReply.size() - nFed);
    return objMainForm.objReading;
}

std::int16_t Integer(std::span<const std::uint8_t> arrReply, std::size_t nAt) {
    return std::int16_t(arrReply[nAt] << 8 | arrReply[nAt + 1]);
}

// The reply read straight through by the reading rules: each entry as the
// listing record a server entry writes for it (reserved bytes 0, a negative
// user count as 0), entries without a name passed over.
Reading Expected(std::span<const std::uint8_t> arrReply) {
    Reading objReading;
    const std::size_t nSize = arrReply.size();
    if (nSize < std::size_t(MagicSize + BlockHeaderSize))
        return objReading;
    std::size_t p = MagicSize;
    qint32 lCount = Integer(arrReply, p + 4);
    objReading.arrCounts.push_back(lCount);
    p += BlockHeaderSize;
    for (qint32 lSoFar = 0; lSoFar < lCount;) {
        if (p >= nSize)
            return objReading;
        if (arrReply[p] == 0) {
            if (p + BlockHeaderSize > nSize)
                return objReading;
            lCount = Integer(arrReply, p + 4);
            p += BlockHeaderSize;
            continue;
        }
        if (p + EntryFixedSize > nSize)
            return objReading;
        const std::size_t nName = arrReply[p + 10];
        if (p + EntryFixedSize + nName > nSize)
            return objReading;
        const std::size_t nDescription = arrReply[p + 11 + nName];
        const std::size_t nLength = EntryFixedSize + nName + nDescription;
        if (p + nLength > nSize)
            return objReading;
        if (nName > 0) {
            QByteArray arrRecord(reinterpret_cast<const char*>(&arrReply[p]), qsizetype(nLength));
            arrRecord[8] = arrRecord[9] = 0;
            if (Integer(arrReply, p + 6) < 0)
                arrRecord[6] = arrRecord[7] = 0;
            objReading.arrEntries.push_back(arrRecord);
        }
        p += nLength;
        ++lSoFar;
    }
    objReading.nCompleteCalls = 1;
    return objReading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    FuzzedDataProvider objInput(pData, nSize);
    std::vector<std::size_t> arrLengths(objInput.ConsumeIntegralInRange<std::size_t>(0, 16));
    for (std::size_t& nLength : arrLengths)
        nLength = objInput.ConsumeIntegralInRange<std::size_t>(0, 2 * LargestEntry);
    const std::vector<std::uint8_t> arrReply = objInput.ConsumeRemainingBytes<std::uint8_t>();

    const Reading objWhole = Read(arrReply, {});
    Check(objWhole.nDataCalls == 1);
    Check(objWhole.SameResult(Expected(arrReply)));

    const Reading objChunked = Read(arrReply, arrLengths);
    Check(objChunked.SameResult(objWhole));

    if (arrReply.size() <= ByteByByteLimit) {
        const Reading objByteByByte = Read(arrReply, std::vector<std::size_t>(arrReply.size(), 1));
        Check(objByteByByte.SameResult(objWhole));
    }
    return 0;
}
