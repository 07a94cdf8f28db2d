/*
 * Holds server entries in a std::list, whose iterators stay valid when other nodes change, and
 * indexes them by UniqueID in a QHash of those iterators. Count and UserCount cover only the
 * entries the judge lets through. Each change adjusts them through Tally and ends in Changed,
 * which raises the generation and asks the view to recount. A list with a context judges by its
 * rules, logs, alerts and expires entries; without one, every entry is listed and those reports
 * are skipped.
 */
#include "tracker/clsServers.h"

#include "logging/AppError.h"
#include "settings/FakeServers.h"
#include "settings/clsSettings.h"
#include "tracker/Clock.h"
#include "tracker/HostView.h"
#include "tracker/TrackerContext.h"

namespace {

// Judges nothing hidden: the verdict of a list that has no rules to ask.
class ListEverything final : public ServerJudge {
public:
    Verdict Judge(const clsServer&) const override { return {}; }
};

// Shared by every list built without a context; it holds no state.
const ListEverything objListEverything;

} // namespace

clsServers::clsServers(TrackerContext* pContext) : m_pContext(pContext) {}

bool clsServers::IsListed(clsServer& objServer) const {
    // Filtered may run the judge and cache its verdict, so the entry can change even though this
    // method is const.
    return !objServer.Filtered(m_pContext ? static_cast<const ServerJudge&>(*m_pContext)
                                          : objListEverything);
}

void clsServers::Tally(const clsServer& objServer, int nSign) {
    m_lCount += nSign;
    // Removing a listed entry with 7 users, for example, lowers Count by 1 and UserCount by 7.
    m_lUserCount += nSign * qint32(objServer.UserCount());
}

void clsServers::Changed() {
    ++m_lGeneration;
    if (m_pContext)
        m_pContext->view.ReCalculateCounts();
}

void clsServers::InsertAt(const QString& sKey, std::unique_ptr<clsServer> objServer, qint16 nPosn) {
    auto itBefore = m_lstEntries.end();
    // With three entries, position 2 inserts before the second, while 0, 4 or a negative number
    // appends. Size is taken after any replaced entry was erased.
    if (nPosn >= 1 && nPosn <= Size())
        itBefore = std::next(m_lstEntries.begin(), nPosn - 1);
    m_mapIndex.insert(sKey, m_lstEntries.insert(itBefore, std::move(objServer)));
}

clsServer& clsServers::AddOrUpdate(std::unique_ptr<clsServer> objServer, qint16 nPosn) {
    // The object itself never moves, so objNew stays valid after ownership passes into the list.
    clsServer& objNew = *objServer;
    const bool bListed = IsListed(objNew);
    const QString sKey = objNew.UniqueID();
    const auto itFound = m_mapIndex.constFind(sKey);
    const bool bIsNew = itFound == m_mapIndex.constEnd();
    // The new entry is counted before the old one leaves the totals; the old entry's cached
    // verdict decides whether it is subtracted.
    if (bListed)
        Tally(objNew, +1);
    if (!bIsNew) {
        const Entries::iterator itOld = *itFound;
        if (IsListed(**itOld))
            Tally(**itOld, -1);
        m_mapIndex.erase(itFound);
        m_lstEntries.erase(itOld);
    }
    InsertAt(sKey, std::move(objServer), nPosn);
    Changed();
    // Refreshing an existing key is neither logged nor alerted.
    if (bIsNew)
        ReportAdded(objNew);
    return objNew;
}

void clsServers::ReportAdded(clsServer& objServer) {
    if (!m_pContext)
        return;
    if (!IsListed(objServer)) {
        const QString& sBy = objServer.FilteredBy();
        m_pContext->AddLogLine(
            QStringLiteral("Server '") + objServer.ServerName() +
                QStringLiteral("' was filtered ") +
                (sBy.isEmpty() ? QStringLiteral("out") : QLatin1Char('[') + sBy + QLatin1Char(']')),
            ServerFiltered);
        return;
    }
    if (objServer.ServerType() != clsServer::Fake && SendStatusMsgs)
        m_pContext->AddLogLine(QStringLiteral("Added Server: '") + objServer.ServerName() +
                                   QStringLiteral("' at ") + objServer.IPString(),
                               ServerAdd);
    // Mirrored entries never raise the new-server alert; fake ones can, though they are not
    // logged.
    if (objServer.ServerType() != clsServer::Mirrored && m_pContext->settings.AlertNew())
        m_pContext->view.RaiseAlert();
}

void clsServers::Remove(const clsServer& objServer) {
    Remove(objServer.UniqueID());
}

void clsServers::Remove(const QString& sKey) {
    try {
        const auto itFound = m_mapIndex.constFind(sKey);
        if (itFound == m_mapIndex.constEnd())
            return;
        // Ownership moves out before the node is erased, so the entry can still be judged and
        // tallied below.
        std::unique_ptr<clsServer> objRemoved = std::move(**itFound);
        m_lstEntries.erase(*itFound);
        m_mapIndex.erase(itFound);
        if (IsListed(*objRemoved)) {
            Tally(*objRemoved, -1);
            if (m_pContext && m_pContext->settings.AlertExpire())
                m_pContext->view.RaiseAlert();
        }
        Changed();
    } catch (...) {
        // Removing never fails its caller.
    }
}

clsServer& clsServers::Item(const QString& sKey) const {
    const auto itFound = m_mapIndex.constFind(sKey);
    if (itFound == m_mapIndex.constEnd())
        throw AppError::KeyNotFoundIn(QStringLiteral("clsServers.Item()"));
    return ***itFound;
}

// Positions count from 1, and reaching one walks the list, which costs O(n).
clsServer& clsServers::Item(qint32 lPosition) const {
    if (!HasKey(lPosition))
        throw AppError::KeyNotFoundIn(QStringLiteral("clsServers.Item()"));
    return **std::next(m_lstEntries.begin(), lPosition - 1);
}

void clsServers::NotifyFiltersChanged() {
    // The totals restart at zero and every verdict is marked stale before any is judged, so no
    // stale verdict enters the new totals.
    m_lCount = 0;
    m_lUserCount = 0;
    for (const auto& objServer : m_lstEntries)
        objServer->DoFilterCalc = true;
    for (const auto& objServer : m_lstEntries)
        if (IsListed(*objServer))
            Tally(*objServer, +1);
    Changed();
}

void clsServers::ExpireServers() {
    if (!m_pContext)
        return;
    const qint32 lExpireInterval = m_pContext->settings.ExpireInterval();
    const QDateTime dtNow = m_pContext->clock.now();
    std::vector<std::pair<QString, QString>> arrExpired;
    // Keys and log lines are gathered first, because Remove erases nodes during the walk and
    // destroys the entry the line names. An entry expires once the boundary count reaches
    // ExpireInterval: with 10, a count of 10 removes it.
    for (const auto& objServer : m_lstEntries)
        if (objServer->ServerType() != clsServer::Fake &&
            Clock::MinuteBoundaries(objServer->LastCheckedIn, dtNow) >= lExpireInterval)
            arrExpired.emplace_back(objServer->UniqueID(),
                                    QStringLiteral("Server at ") + objServer->IPString() +
                                        QLatin1Char('[') + objServer->ServerName() +
                                        QStringLiteral("] has expired"));
    for (const auto& [sKey, sLine] : arrExpired) {
        Remove(sKey);
        m_pContext->AddLogLine(sLine, ServerExpire);
    }
    // Counts are refreshed even when nothing expired.
    m_pContext->view.ReCalculateCounts();
}

QString clsServers::BuildRegString() const {
    QStringList arrRecords;
    for (const auto& objServer : m_lstEntries)
        arrRecords << QStringList{objServer->ServerName(), objServer->IPString(),
                                  QString::number(objServer->Port()),
                                  QString::number(objServer->UserCount()), objServer->Description()}
                          .join(FakeServers::FieldSeparator);
    return arrRecords.join(FakeServers::RecordSeparator);
}
