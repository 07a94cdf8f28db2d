#pragma once

#include "filters/clsFilterBounds.h"

// The rule kinds that test a whole number of an entry against two bounds.
// A stored bound is read as optional spaces, an optional sign and decimal
// digits that fit a 32-bit signed integer; anything else leaves the rule not
// valid.
class clsFilterNumber : public clsFilterBounds {
public:
    // Cannot fail; the bounds are kept in the order given.
    void Build(qint32 lNumber1, qint32 lNumber2, bool bBlock, bool bEnabled, const QString& sName);

    bool CheckForMatch(const clsServer& objServer) const final;

protected:
    using FieldOf = qint32 (*)(const clsServer&);
    clsFilterNumber(QChar cTag, QLatin1String sPhrase, FieldOf fnField);

private:
    void ReadBounds(const QString& sLow, const QString& sHigh, bool bBlock, bool bEnabled,
                    const QString& sName) final;

    FieldOf m_fnField;
    // Read only while the rule is valid.
    qint32 m_lLow = 0;
    qint32 m_lHigh = 0;
};
