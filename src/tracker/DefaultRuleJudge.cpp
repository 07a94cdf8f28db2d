/*
 * Ignores the entry: FilterDefault gives an empty verdict, else a true one named "Default Rule".
 */
#include "tracker/DefaultRuleJudge.h"

#include "settings/clsSettings.h"

ServerJudge::Verdict DefaultRuleJudge::Judge(const clsServer& objServer) const {
    Q_UNUSED(objServer)
    if (m_objSettings.FilterDefault())
        return {};
    return {true, QStringLiteral("Default Rule")};
}
