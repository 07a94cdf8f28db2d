#pragma once

#include "filters/clsFilterBounds.h"

#include <netquill/clsIP.h>

// Tests the server's address against a low and a high IPv4 address, compared
// as unsigned 32-bit numbers. Tag "4". Addresses are written in dotted
// decimal without padding, so 010.000.000.001 is stored as 10.0.0.1.
class clsFilterIP final : public clsFilterBounds {
public:
    clsFilterIP();

    // Throws netquill::IPError, as the address library raised it, when either
    // text is not a dotted decimal address; the rule is then left unchanged.
    void Build(const QString& sMinIP, const QString& sMaxIP, bool bBlock, bool bEnabled,
               const QString& sName);

    // Parses the entry's IPString on every check; throws netquill::IPError
    // when it is not a dotted decimal address.
    bool CheckForMatch(const clsServer& objServer) const final;

private:
    void ReadBounds(const QString& sLow, const QString& sHigh, bool bBlock, bool bEnabled,
                    const QString& sName) final;

    // Read only while the rule is valid.
    netquill::clsIP m_objLow;
    netquill::clsIP m_objHigh;
};
