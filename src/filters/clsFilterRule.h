#pragma once

#include "filters/IFilterRule.h"

#include <QLatin1String>
#include <QStringList>

// What every rule kind shares: its tag and phrase, the name, block, enabled
// and valid state, and the reading, writing and copying of rule strings. A
// kind supplies its own fields of the rule string and its sentence.
class clsFilterRule : public IFilterRule {
public:
    void BuildFromString(const QString& sData) final;
    QString WriteToString() const final;
    std::unique_ptr<IFilterRule> Clone() const final;
    QString Name() const final { return m_sName; }
    bool Block() const final { return m_bBlock; }
    bool Valid() const final { return m_bValid; }
    bool Enabled() const final { return m_bEnabled; }
    void SetEnabled(bool bEnabled) final { m_bEnabled = bEnabled; }

protected:
    // nFieldCount counts the tag too: a string with fewer fields is not read.
    clsFilterRule(QChar cTag, QLatin1String sPhrase, qsizetype nFieldCount);

    // The shared fields; the last step of every kind's Build.
    void FinishBuild(bool bBlock, bool bEnabled, const QString& sName);

    // "Block" or "List", then the kind's phrase: the start of every sentence.
    QString SentenceStart() const;

    static bool ReadFlag(const QString& sField) { return sField == QLatin1String("1"); }
    static QString WriteFlag(bool bFlag);

    // Back to the state of a new rule; kinds clear their own fields and then
    // call this.
    virtual void Clear();

private:
    // The fields after the tag, in stored order; asked only of a valid rule.
    virtual QStringList WriteFields() const = 0;
    // arrFields holds at least nFieldCount fields, the tag first. Calls the
    // kind's Build when the fields can be read, which makes the rule valid.
    virtual void ReadFields(const QStringList& arrFields) = 0;

    QChar m_cTag;
    QLatin1String m_sPhrase;
    qsizetype m_nFieldCount;
    QString m_sName;
    bool m_bBlock = false;
    bool m_bEnabled = false;
    bool m_bValid = false;
    // Written back as it is while the rule is not valid.
    QString m_sReadFrom;
};
