/*
 * Shared rule machinery: BuildFromString clears the rule, keeps the raw text and hands the split
 * fields to the kind's ReadFields, which builds the rule and marks it valid through FinishBuild.
 * WriteToString rebuilds the string from the kind's fields only while the rule is valid, and Clone
 * round-trips through it.
 */
#include "filters/clsFilterRule.h"

clsFilterRule::clsFilterRule(QChar cTag, QLatin1String sPhrase, qsizetype nFieldCount)
    : m_cTag(cTag), m_sPhrase(sPhrase), m_nFieldCount(nFieldCount) {}

void clsFilterRule::BuildFromString(const QString& sData) {
    // The outcome depends on the string alone, whatever the rule held before.
    Clear();
    m_sReadFrom = sData;
    const QStringList arrFields = sData.split(QLatin1Char('|'));
    // A string with too few fields is never passed on, so ReadFields may index up to nFieldCount -
    // 1, and the rule stays not valid.
    if (arrFields.size() >= m_nFieldCount)
        ReadFields(arrFields);
}

QString clsFilterRule::WriteToString() const {
    if (!m_bValid)
        return m_sReadFrom;
    return QString(m_cTag) + QLatin1Char('|') + WriteFields().join(QLatin1Char('|'));
}

std::unique_ptr<IFilterRule> clsFilterRule::Clone() const {
    std::unique_ptr<IFilterRule> objCopy = CreateFilterRule(m_cTag);
    // A rule that is not valid writes its raw text, so its copy reads the same text and is not
    // valid either.
    objCopy->BuildFromString(WriteToString());
    return objCopy;
}

void clsFilterRule::FinishBuild(bool bBlock, bool bEnabled, const QString& sName) {
    m_bBlock = bBlock;
    m_bEnabled = bEnabled;
    m_sName = sName;
    m_bValid = true;
}

QString clsFilterRule::SentenceStart() const {
    return QString(m_bBlock ? QLatin1String("Block") : QLatin1String("List")) + m_sPhrase;
}

QString clsFilterRule::WriteFlag(bool bFlag) {
    return bFlag ? QStringLiteral("1") : QStringLiteral("0");
}

void clsFilterRule::Clear() {
    m_sName.clear();
    m_bBlock = false;
    m_bEnabled = false;
    m_bValid = false;
    m_sReadFrom.clear();
}
