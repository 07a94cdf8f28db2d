/*
 * Turns the text of the FakeServers setting into hand-made server entries and adds them to the
 * tracker's list. LoadFakeServers splits the stored text into records, and ParseFakeServer turns
 * each record into a clsServer stamped with the current time from the context's clock. A record
 * missing a field, with a port or user count that is not a number, or with an empty name gives
 * null and is skipped. An address or port that does not read is given a fallback value instead, so
 * the entry is kept.
 */
#include "settings/FakeServers.h"

#include "settings/clsSettings.h"
#include "tracker/Clock.h"
#include "tracker/TrackerContext.h"

#include <netquill/clsIP.h>

#include <optional>

namespace FakeServers {

namespace {

constexpr qint32 DefaultPort = 5500;

// A whole decimal number that fits 32 bits, spaces around allowed.
std::optional<qint32> ReadLong(const QString& sText) {
    bool bOk = false;
    // Decimal only, after trimming: " 12 " gives 12, while "1e3", "0x10" and the empty text give
    // nothing.
    const qint32 lValue = sText.trimmed().toInt(&bOk, 10);
    return bOk ? std::optional<qint32>(lValue) : std::nullopt;
}

// An address that does not read stands for a local one, so the entry stays.
std::array<quint8, 4> ReadAddress(const QString& sText) {
    try {
        netquill::clsIP objIP;
        objIP.BuildFromString(sText.toStdString());
        return {objIP.GetOctet(1), objIP.GetOctet(2), objIP.GetOctet(3), objIP.GetOctet(4)};
    } catch (const netquill::IPError&) {
        // The entry keeps this fixed local address in place of one it cannot read.
        return {127, 0, 0, 2};
    }
}

} // namespace

std::unique_ptr<clsServer> ParseFakeServer(const QString& sRecord, const QDateTime& dtNow) {
    const QStringList arrFields = sRecord.split(FieldSeparator);
    // Fields 0 to 3 are name, address, port and user count, and field 4 onward is the description,
    // so fewer than five fields cannot make an entry.
    if (arrFields.size() < 5)
        return nullptr;
    const std::optional<qint32> lUsers = ReadLong(arrFields[3]);
    const std::optional<qint32> lPort = ReadLong(arrFields[2]);
    if (!lUsers || !lPort || arrFields[0].isEmpty())
        return nullptr;
    // The description takes the rest of the record, separators and all.
    const QString sDescription = arrFields.mid(4).join(FieldSeparator);
    const std::array<quint8, 4> arrAddress = ReadAddress(arrFields[1]);

    auto objServer = std::make_unique<clsServer>();
    objServer->SetDescription(sDescription);
    objServer->SetServerType(clsServer::Fake);
    objServer->SetIP(arrAddress[0], arrAddress[1], arrAddress[2], arrAddress[3]);
    objServer->LastCheckedIn = dtNow;
    objServer->SetServerName(arrFields[0]);
    // A port outside 1 to 65535 becomes 5500: both "0" and "70000" give 5500.
    objServer->SetPort(*lPort >= 1 && *lPort <= 65535 ? *lPort : DefaultPort);
    // Counts above 65535 are capped, so "90000" gives 65535.
    objServer->SetUserCount(qMin(*lUsers, 65535));
    return objServer;
}

void LoadFakeServers(TrackerContext& objContext) {
    const QString sStored = objContext.settings.FakeServers();
    if (sStored.isEmpty())
        return;
    // Each record is parsed with its own reading of the clock, and an empty record yields too few
    // fields and is dropped.
    for (const QString& sRecord : sStored.split(RecordSeparator))
        if (auto objServer = ParseFakeServer(sRecord, objContext.clock.now()))
            objContext.StoreServer(std::move(objServer));
}

} // namespace FakeServers
