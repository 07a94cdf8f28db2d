#pragma once

#include "filters/IFilterRule.h"
#include "tracker/ServerJudge.h"

#include <QString>

#include <memory>
#include <vector>

// The ordered list of filter rules that every entry is judged by: the first
// enabled rule that matches decides, and when none does the default rule
// does. The list owns its rules.
//
// Each member is a (key, rule) pair. The key is the rule's UniqueID at the
// moment it was added and never changes afterwards, even when the rule's
// Enabled is written later and its UniqueID changes with it: a rule is always
// found by the key it is shown under, and every operation here that names a
// member, positions included, goes by these keys. A rule whose UniqueID
// equals any member's key or any member's current UniqueID is refused, so
// keys stay unique and no rule is added twice.
class clsFilterRules {
public:
    struct Member {
        QString sKey;
        std::unique_ptr<IFilterRule> objRule;
    };
    using const_iterator = std::vector<Member>::const_iterator;

    clsFilterRules() = default;
    // Copies go through CopyRules, which clones every rule.
    clsFilterRules(const clsFilterRules&) = delete;
    clsFilterRules& operator=(const clsFilterRules&) = delete;

    qint32 Count() const { return qint32(m_arrMembers.size()); }

    // One place towards the front or the back; nothing at either end. A key
    // or 1-based position that is not present fails with
    // AppError::KeyNotFound.
    void MoveUp(const QString& sKey);
    void MoveUp(qint32 lPosition);
    void MoveDown(const QString& sKey);
    void MoveDown(qint32 lPosition);

    // In list order.
    const_iterator begin() const { return m_arrMembers.begin(); }
    const_iterator end() const { return m_arrMembers.end(); }

    // Keys are always text: Item("1") looks for the key "1", not the first
    // rule. Fails with AppError::KeyNotFound.
    IFilterRule& Item(const QString& sKey) const;

    // Appends under the rule's UniqueID. A duplicate (see above) or no rule
    // fails with AppError, DuplicateKey or KeyNotFound, and the list is
    // left as it was.
    void Add(std::unique_ptr<IFilterRule> objFilter);

    // By key, or by 1-based position; fails with AppError::KeyNotFound.
    void Remove(const QString& sKey);
    void Remove(qint32 lPosition);

    // The first enabled rule that matches decides: hidden when it blocks,
    // and then FilteredBy is its name. Otherwise the default rule: listed
    // when bFilterDefault is true, else hidden by "Default Rule". Failures of
    // a rule's CheckForMatch are passed on.
    ServerJudge::Verdict Judge(const clsServer& objServer, bool bFilterDefault) const;

private:
    // Positions are clamped to the list; moves nothing with fewer than 2
    // rules. sKey is taken by value: the member holding it is moved.
    void MoveToPosition(QString sKey, qint32 lNewPosition, qint32 lCurrentPosition);
    // 1-based; 0 when no member has the key.
    qint32 PositionOf(const QString& sKey) const;

    // As PositionOf and the range of positions, failing with
    // AppError::KeyNotFound under sSource.
    qint32 PositionOrRaise(const QString& sKey, QLatin1String sSource) const;
    void CheckPosition(qint32 lPosition, QLatin1String sSource) const;

    // Few rules, walked in order for every judgement: a plain sequence
    // serves better than an index.
    std::vector<Member> m_arrMembers;
};

// A new list holding a clone of every rule, in the same order, each added
// under its current UniqueID. A rule whose UniqueID came to equal an earlier
// rule's after its Enabled was written is left out: the two are the same
// rule, and only the first of them can ever decide.
std::unique_ptr<clsFilterRules> CopyRules(const clsFilterRules& colRules);
