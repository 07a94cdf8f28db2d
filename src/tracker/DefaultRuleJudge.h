#pragma once

#include "tracker/ServerJudge.h"

class clsSettings;

// Judges every entry by the default rule alone: FilterDefault true lists it,
// false hides it.
class DefaultRuleJudge : public ServerJudge {
public:
    explicit DefaultRuleJudge(const clsSettings& objSettings) : m_objSettings(objSettings) {}
    Verdict Judge(const clsServer& objServer) const override;

private:
    const clsSettings& m_objSettings;
};
