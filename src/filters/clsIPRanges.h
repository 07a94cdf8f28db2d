#pragma once

#include "filters/clsIPRange.h"

#include <QHash>

#include <list>
#include <memory>

// The blocked client ranges in the order they were added, each also reachable
// by its UniqueID. Keys are only meaningful within one collection: copies give
// their ranges new identities.
class clsIPRanges {
public:
    using Ranges = std::list<std::unique_ptr<clsIPRange>>;

    clsIPRanges() = default;
    clsIPRanges(const clsIPRanges&) = delete;
    clsIPRanges& operator=(const clsIPRanges&) = delete;

    qint32 Count() const { return qint32(m_lstRanges.size()); }
    Ranges::const_iterator begin() const { return m_lstRanges.begin(); }
    Ranges::const_iterator end() const { return m_lstRanges.end(); }

    // By UniqueID or 1-based position; a key that is not present fails with
    // AppError::KeyNotFound.
    clsIPRange& Item(const QString& sKey) const;
    clsIPRange& Item(qint32 lPosition) const;
    void Remove(const QString& sKey);
    void Remove(qint32 lPosition);

    // Appends under the range's UniqueID; a member with the same key is
    // dropped first, so this never fails on a duplicate.
    void Add(std::unique_ptr<clsIPRange> objNewIPRange);

    // Whether an enabled range holds the address. Runs for every client
    // connection; a text that is not an address is never blocked.
    bool AddressIsBlocked(const QString& sIP) const;

    // The BlockedIPs setting: each range's WriteToString, joined by the
    // character of code 0.
    QString BuildRegString() const;
    // Replaces every range by those read from sData, readable or not, so that
    // writing the collection back loses nothing.
    void BuildFromRegString(const QString& sData);

private:
    Ranges::const_iterator Find(const QString& sKey, const QString& sSource) const;
    Ranges::const_iterator Find(qint32 lPosition, const QString& sSource) const;
    void Erase(Ranges::const_iterator itRange);

    Ranges m_lstRanges;
    QHash<QString, Ranges::iterator> m_mapIndex;
};

// A new collection holding a clone of every range, in the same order.
std::unique_ptr<clsIPRanges> CopyRanges(const clsIPRanges& colRanges);
