/*
 * Ordered rule list: members are found by their fixed keys through PositionOf, and each public
 * method that names a member resolves it first through PositionOrRaise or CheckPosition, which
 * raise AppError::KeyNotFound. Moves go through MoveToPosition, which takes the member out and
 * reinserts it. Judge walks the members in order, and CopyRules builds a new list from clones.
 */
#include "filters/clsFilterRules.h"

#include "logging/AppError.h"

#include <algorithm>

namespace {

[[noreturn]] void RaiseNotFound(QLatin1String sSource) {
    throw AppError::KeyNotFoundIn(sSource);
}

} // namespace

void clsFilterRules::MoveUp(const QString& sKey) {
    MoveUp(PositionOrRaise(sKey, QLatin1String("clsFilterRules.MoveUp()")));
}

void clsFilterRules::MoveUp(qint32 lPosition) {
    CheckPosition(lPosition, QLatin1String("clsFilterRules.MoveUp()"));
    // Position 1 is already at the front; otherwise the member at lPosition (index lPosition - 1)
    // goes one place up.
    if (lPosition >= 2)
        MoveToPosition(m_arrMembers[lPosition - 1].sKey, lPosition - 1, lPosition);
}

void clsFilterRules::MoveDown(const QString& sKey) {
    MoveDown(PositionOrRaise(sKey, QLatin1String("clsFilterRules.MoveDown()")));
}

void clsFilterRules::MoveDown(qint32 lPosition) {
    CheckPosition(lPosition, QLatin1String("clsFilterRules.MoveDown()"));
    // The last position stays put; for example A,B,C with MoveDown(1) becomes B,A,C.
    if (lPosition < Count())
        MoveToPosition(m_arrMembers[lPosition - 1].sKey, lPosition + 1, lPosition);
}

IFilterRule& clsFilterRules::Item(const QString& sKey) const {
    return *m_arrMembers[PositionOrRaise(sKey, QLatin1String("clsFilterRules.Item()")) - 1].objRule;
}

void clsFilterRules::Add(std::unique_ptr<IFilterRule> objFilter) {
    const QLatin1String sSource("clsFilterRules.Add()");
    // A missing rule is reported as KeyNotFound; there is no separate error for it.
    if (!objFilter)
        RaiseNotFound(sSource);
    QString sKey = objFilter->UniqueID();
    const bool bDuplicate =
        std::any_of(m_arrMembers.begin(), m_arrMembers.end(), [&](const Member& objMember) {
            // Checking current UniqueIDs as well catches a rule whose ID changed after it was
            // added, because its key still holds the old one.
            return objMember.sKey == sKey || objMember.objRule->UniqueID() == sKey;
        });
    if (bDuplicate)
        throw AppError::DuplicateKeyIn(sSource);
    m_arrMembers.push_back({std::move(sKey), std::move(objFilter)});
}

void clsFilterRules::Remove(const QString& sKey) {
    Remove(PositionOrRaise(sKey, QLatin1String("clsFilterRules.Remove()")));
}

void clsFilterRules::Remove(qint32 lPosition) {
    CheckPosition(lPosition, QLatin1String("clsFilterRules.Remove()"));
    m_arrMembers.erase(m_arrMembers.begin() + (lPosition - 1));
}

ServerJudge::Verdict clsFilterRules::Judge(const clsServer& objServer, bool bFilterDefault) const {
    for (const Member& objMember : m_arrMembers) {
        const IFilterRule& objRule = *objMember.objRule;
        // Disabled rules are skipped, so a disabled blocking rule never hides anything.
        if (objRule.Enabled() && objRule.CheckForMatch(objServer)) {
            if (objRule.Block())
                return {true, objRule.Name()};
            // A matching rule that does not block lists the entry at once; later rules are not
            // consulted.
            return {};
        }
    }
    if (bFilterDefault)
        return {};
    return {true, QStringLiteral("Default Rule")};
}

void clsFilterRules::MoveToPosition(QString sKey, qint32 lNewPosition, qint32 lCurrentPosition) {
    if (Count() < 2)
        return;
    // Out-of-range positions become the nearest end, so 0 acts as 1 and Count() + 1 acts as
    // Count().
    lNewPosition = std::clamp(lNewPosition, 1, Count());
    lCurrentPosition = std::clamp(lCurrentPosition, 1, Count());
    if (lNewPosition == lCurrentPosition)
        return;
    // Taken out by its key and put back so that it ends at the new position:
    // before the member now there when moving up, after the one before it
    // when moving down, which is the same place once it is out.
    const auto itMember =
        m_arrMembers.begin() +
        (PositionOrRaise(sKey, QLatin1String("clsFilterRules.MoveToPosition()")) - 1);
    Member objMember = std::move(*itMember);
    m_arrMembers.erase(itMember);
    // With A,B,C and C moving to position 2: erasing leaves A,B, and inserting at index 1 gives
    // A,C,B.
    m_arrMembers.insert(m_arrMembers.begin() + (lNewPosition - 1), std::move(objMember));
}

qint32 clsFilterRules::PositionOf(const QString& sKey) const {
    const auto itMember =
        std::find_if(m_arrMembers.begin(), m_arrMembers.end(),
                     [&](const Member& objMember) { return objMember.sKey == sKey; });
    // Only the fixed keys are compared, never the current UniqueIDs.
    return itMember == m_arrMembers.end() ? 0 : qint32(itMember - m_arrMembers.begin()) + 1;
}

qint32 clsFilterRules::PositionOrRaise(const QString& sKey, QLatin1String sSource) const {
    const qint32 lPosition = PositionOf(sKey);
    if (lPosition == 0)
        RaiseNotFound(sSource);
    return lPosition;
}

void clsFilterRules::CheckPosition(qint32 lPosition, QLatin1String sSource) const {
    if (lPosition < 1 || lPosition > Count())
        RaiseNotFound(sSource);
}

std::unique_ptr<clsFilterRules> CopyRules(const clsFilterRules& colRules) {
    auto colCopy = std::make_unique<clsFilterRules>();
    for (const clsFilterRules::Member& objMember : colRules) {
        try {
            // Each clone is added under its current UniqueID, which may differ from the source
            // member's key.
            colCopy->Add(objMember.objRule->Clone());
        } catch (const AppError& objError) {
            // Only a duplicate is skipped; any other AppError propagates and the partial copy is
            // destroyed.
            if (objError.Number() != AppError::DuplicateKey)
                throw;
        }
    }
    return colCopy;
}
