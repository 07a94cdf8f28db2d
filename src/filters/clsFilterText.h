#pragma once

#include "filters/clsFilterRule.h"

// The rule kinds that look for a text in one text field of an entry: whole
// field ("equals") or anywhere in it ("contains"), with or without regard to
// case. Rule string: tag|text|block|exact|case|enabled|name.
class clsFilterText : public clsFilterRule {
public:
    // Cannot fail. The parameter order differs from the stored field order.
    void Build(const QString& sText, bool bMatchCase, bool bBlock, bool bExactMatch, bool bEnabled,
               const QString& sName);

    bool CheckForMatch(const clsServer& objServer) const final;
    QString Description() const final;

protected:
    using FieldOf = QString (*)(const clsServer&);
    clsFilterText(QChar cTag, QLatin1String sPhrase, FieldOf fnField);

    void Clear() override;

private:
    QStringList WriteFields() const final;
    void ReadFields(const QStringList& arrFields) final;

    FieldOf m_fnField;
    QString m_sText;
    bool m_bMatchCase = false;
    bool m_bExactMatch = false;
};
