#pragma once

#include "filters/clsFilterRule.h"

// The rule kinds that test whether a value of an entry lies between a low and
// a high bound, both included; equal bounds stand for that one value and a
// low bound above the high one matches nothing. The bounds are kept in the
// order given and in their canonical text, which the rule string and the
// sentence carry. Rule string: tag|low|high|block|enabled|name.
class clsFilterBounds : public clsFilterRule {
public:
    QString Description() const final;

protected:
    clsFilterBounds(QChar cTag, QLatin1String sPhrase);

    // For the kind's Build, before FinishBuild.
    void SetBoundTexts(const QString& sLow, const QString& sHigh);

    void Clear() override;

private:
    QStringList WriteFields() const final;
    void ReadFields(const QStringList& arrFields) final;

    // Calls the kind's Build when both bounds can be read; otherwise leaves
    // the rule as it is: not valid.
    virtual void ReadBounds(const QString& sLow, const QString& sHigh, bool bBlock, bool bEnabled,
                            const QString& sName) = 0;

    QString m_sLow;
    QString m_sHigh;
};
