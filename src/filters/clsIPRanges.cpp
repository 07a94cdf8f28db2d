/*
 * Keeps blocked client ranges in a std::list, which fixes their order, beside a hash from each
 * UniqueID to its list node. std::list iterators stay valid while other nodes are added or erased,
 * so the index never needs rebuilding. Lookups go through the two Find overloads, which raise
 * KeyNotFound naming the calling method. Removals go through Erase, which drops the hash entry and
 * the node together so the two never disagree.
 */
#include "filters/clsIPRanges.h"

#include "logging/AppError.h"

#include <QStringList>

#include <exception>

namespace {

constexpr QChar RangeSeparator = QChar(0);

[[noreturn]] void RaiseKeyNotFound(const QString& sSource) {
    throw AppError::KeyNotFoundIn(sSource);
}

} // namespace

clsIPRanges::Ranges::const_iterator clsIPRanges::Find(const QString& sKey,
                                                      const QString& sSource) const {
    const auto itFound = m_mapIndex.constFind(sKey);
    if (itFound == m_mapIndex.constEnd())
        RaiseKeyNotFound(sSource);
    return *itFound;
}

clsIPRanges::Ranges::const_iterator clsIPRanges::Find(qint32 lPosition,
                                                      const QString& sSource) const {
    if (lPosition < 1 || lPosition > Count())
        RaiseKeyNotFound(sSource);
    // Walks the list from the front, so a lookup costs time in proportion to the position;
    // position 1 is the earliest-added range still present.
    return std::next(m_lstRanges.begin(), lPosition - 1);
}

void clsIPRanges::Erase(Ranges::const_iterator itRange) {
    m_mapIndex.remove((*itRange)->UniqueID());
    m_lstRanges.erase(itRange);
}

clsIPRange& clsIPRanges::Item(const QString& sKey) const {
    return **Find(sKey, QStringLiteral("clsIPRanges.Item()"));
}

clsIPRange& clsIPRanges::Item(qint32 lPosition) const {
    return **Find(lPosition, QStringLiteral("clsIPRanges.Item()"));
}

void clsIPRanges::Remove(const QString& sKey) {
    Erase(Find(sKey, QStringLiteral("clsIPRanges.Remove()")));
}

void clsIPRanges::Remove(qint32 lPosition) {
    Erase(Find(lPosition, QStringLiteral("clsIPRanges.Remove()")));
}

void clsIPRanges::Add(std::unique_ptr<clsIPRange> objNewIPRange) {
    Q_ASSERT(objNewIPRange);
    const QString sKey = objNewIPRange->UniqueID();
    // A range with the same UniqueID is erased before appending, so re-adding a key moves it to
    // the end rather than keeping its old place.
    const auto itOld = m_mapIndex.constFind(sKey);
    if (itOld != m_mapIndex.constEnd())
        Erase(*itOld);
    m_lstRanges.push_back(std::move(objNewIPRange));
    m_mapIndex.insert(sKey, std::prev(m_lstRanges.end()));
}

bool clsIPRanges::AddressIsBlocked(const QString& sIP) const {
    if (m_lstRanges.empty())
        return false;
    netquill::clsIP objIP;
    try {
        objIP.BuildFromString(sIP.toLatin1().toStdString(), netquill::octDecimal);
    } catch (const netquill::IPError&) {
        return false; // no range can hold what is not an address
    }
    for (const auto& objRange : m_lstRanges) {
        try {
            // Disabled ranges are skipped before IsInRange is asked, and the first enabled range
            // holding the address ends the search.
            if (objRange->Enabled() && objRange->IsInRange(objIP))
                return true;
        } catch (const std::exception&) {
            // A range that cannot be asked does not block; the others still can.
        }
    }
    return false;
}

QString clsIPRanges::BuildRegString() const {
    QStringList arrPieces;
    arrPieces.reserve(Count());
    for (const auto& objRange : m_lstRanges)
        arrPieces << objRange->WriteToString();
    return arrPieces.join(RangeSeparator);
}

void clsIPRanges::BuildFromRegString(const QString& sData) {
    m_mapIndex.clear();
    m_lstRanges.clear();
    // Splitting an empty text would yield one empty piece, and so one range read from nothing;
    // returning here leaves the collection empty instead.
    if (sData.isEmpty())
        return;
    // Pieces are added in order, so if two share a UniqueID the later one replaces the earlier and
    // takes the place it was read at.
    for (const QString& sPiece : sData.split(RangeSeparator)) {
        auto objRange = std::make_unique<clsIPRange>();
        objRange->BuildFromString(sPiece);
        Add(std::move(objRange));
    }
}

std::unique_ptr<clsIPRanges> CopyRanges(const clsIPRanges& colRanges) {
    auto colCopy = std::make_unique<clsIPRanges>();
    for (const auto& objRange : colRanges)
        colCopy->Add(objRange->Clone());
    return colCopy;
}
