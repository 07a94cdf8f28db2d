#pragma once

#include "tracker/clsServer.h"

#include <QHash>

#include <list>
#include <memory>
#include <vector>

class TrackerContext;

// An ordered collection of server entries keyed by their UniqueID, with the
// totals of the entries a listing carries. Adding, refreshing, finding and
// removing by key cost O(1); entries keep the order they were put in.
class clsServers {
public:
    using Entries = std::list<std::unique_ptr<clsServer>>;

    // The context gives the rules, settings, log and window that the list
    // reports to; a list without one (an editor's scratch list) reports nothing.
    explicit clsServers(TrackerContext* pContext = nullptr);
    clsServers(const clsServers&) = delete;
    clsServers& operator=(const clsServers&) = delete;

    // When true, a new entry writes the "Added Server" log line.
    bool SendStatusMsgs = false;

    qint32 Count() const { return m_lCount; }
    qint32 UserCount() const { return m_lUserCount; }
    qsizetype Size() const { return qsizetype(m_lstEntries.size()); }

    // Adds the entry, or replaces the one with the same key. A position from
    // 1 to the number of entries inserts before that entry; any other appends.
    clsServer& AddOrUpdate(std::unique_ptr<clsServer> objServer, qint16 nPosn = 0);
    // Removes the entry with objServer's key; quiet when there is none.
    void Remove(const clsServer& objServer);
    void Remove(const QString& sKey);

    clsServer& Item(const QString& sKey) const;
    clsServer& Item(qint32 lPosition) const;
    bool HasKey(const QString& sKey) const { return m_mapIndex.contains(sKey); }
    bool HasKey(qint32 lPosition) const { return lPosition >= 1 && lPosition <= Size(); }

    // Entries in list order.
    Entries::const_iterator begin() const { return m_lstEntries.begin(); }
    Entries::const_iterator end() const { return m_lstEntries.end(); }

    // The entries as the FakeServers setting keeps them.
    QString BuildRegString() const;

    // Judges every entry afresh and recounts the totals.
    void NotifyFiltersChanged();
    // Removes every entry that stayed silent for ExpireInterval minute
    // boundaries; hand-made entries never expire.
    void ExpireServers();

    // Whether an entry is listed, judged by the context's rules.
    bool IsListed(clsServer& objServer) const;
    // Rises with every change a listing could show, so replies can be cached.
    quint64 Generation() const { return m_lGeneration; }

private:
    void InsertAt(const QString& sKey, std::unique_ptr<clsServer> objServer, qint16 nPosn);
    void Tally(const clsServer& objServer, int nSign);
    void Changed();
    void ReportAdded(clsServer& objServer);

    TrackerContext* m_pContext;
    Entries m_lstEntries;
    QHash<QString, Entries::iterator> m_mapIndex;
    qint32 m_lCount = 0;
    qint32 m_lUserCount = 0;
    quint64 m_lGeneration = 0;
};
