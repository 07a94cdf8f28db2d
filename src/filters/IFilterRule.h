#pragma once

#include <QChar>
#include <QString>

#include <memory>

class clsServer;

// A filter rule: whether it applies to a server entry and, when it does,
// whether the entry is hidden (Block) or listed. The rule string is at once
// the stored form, the way a rule is copied and the rule's identity.
class IFilterRule {
public:
    virtual ~IFilterRule() = default;

    // Ignores Enabled: skipping disabled rules is the rule list's job. A rule
    // that is not valid never matches.
    virtual bool CheckForMatch(const clsServer& objServer) const = 0;
    // The rule string as it is now, so it changes when Enabled is written.
    QString UniqueID() const { return WriteToString(); }
    // The rule as one sentence, as the operator sees it in the rule list.
    virtual QString Description() const = 0;
    // Never fails: a string the kind cannot read leaves the rule not valid.
    virtual void BuildFromString(const QString& sData) = 0;
    // Fields joined by "|" without escaping, so a "|" in a text or name, or
    // a "," (the stored list's separator), does not survive saving. A rule
    // that is not valid gives back exactly the string it was read from, so
    // saving never loses what the operator stored; one never built gives an
    // empty string.
    virtual QString WriteToString() const = 0;
    // An independent rule of the same kind with the same rule string.
    virtual std::unique_ptr<IFilterRule> Clone() const = 0;
    virtual QString Name() const = 0;
    virtual bool Block() const = 0;
    virtual bool Valid() const = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool bEnabled) = 0;

protected:
    IFilterRule() = default;
    IFilterRule(const IFilterRule&) = default;
    IFilterRule& operator=(const IFilterRule&) = default;
};

// An empty rule of the kind a rule string's first character names: "1" name,
// "2" description, "3" port, "4" IP address, "5" user count. Null for any
// other character.
std::unique_ptr<IFilterRule> CreateFilterRule(QChar cTag);
