/*
 * Shared body of the two-bound rule kinds: a kind's Build passes canonical bound texts through
 * SetBoundTexts, which feed both the sentence and the six stored fields, and ReadFields hands the
 * stored fields to the kind's ReadBounds.
 */
#include "filters/clsFilterBounds.h"

clsFilterBounds::clsFilterBounds(QChar cTag, QLatin1String sPhrase)
    : clsFilterRule(cTag, sPhrase, 6) {}

QString clsFilterBounds::Description() const {
    // The texts are canonical, so equal texts mean equal bounds.
    if (m_sLow == m_sHigh)
        return SentenceStart() + m_sLow;
    // Bounds 1 and 9 give, for example, "Block servers if the Port is between 1 and 9".
    return SentenceStart() + QLatin1String("between ") + m_sLow + QLatin1String(" and ") + m_sHigh;
}

void clsFilterBounds::SetBoundTexts(const QString& sLow, const QString& sHigh) {
    m_sLow = sLow;
    m_sHigh = sHigh;
}

void clsFilterBounds::Clear() {
    m_sLow.clear();
    m_sHigh.clear();
    clsFilterRule::Clear();
}

QStringList clsFilterBounds::WriteFields() const {
    return {m_sLow, m_sHigh, WriteFlag(Block()), WriteFlag(Enabled()), Name()};
}

void clsFilterBounds::ReadFields(const QStringList& arrFields) {
    ReadBounds(arrFields[1], arrFields[2], ReadFlag(arrFields[3]), ReadFlag(arrFields[4]),
               arrFields[5]);
}
