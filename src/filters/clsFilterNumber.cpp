/*
 * Whole-number rule kinds: ReadNumber turns each stored bound into a 32-bit value or nothing,
 * ReadBounds builds only when both succeed, and CheckForMatch tests the number a kind's field
 * function takes from the server against the inclusive bounds.
 */
#include "filters/clsFilterNumber.h"

#include "tracker/clsServer.h"

#include <limits>
#include <optional>

namespace {

std::optional<qint32> ReadNumber(QStringView sText) {
    // Only spaces are trimmed, not tabs or other white space; a space after the sign, as in "- 5",
    // fails the digit test.
    while (sText.startsWith(u' '))
        sText = sText.sliced(1);
    while (sText.endsWith(u' '))
        sText.chop(1);
    const bool bNegative = sText.startsWith(u'-');
    if (bNegative || sText.startsWith(u'+'))
        sText = sText.sliced(1);
    if (sText.isEmpty())
        return std::nullopt;
    // Any magnitude past this one is out of range; stopping there keeps the
    // sum from overflowing on long digit strings.
    constexpr qint64 Limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 lValue = 0;
    for (QChar c : sText) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        lValue = lValue * 10 + (c.unicode() - u'0');
        if (lValue > Limit)
            return std::nullopt;
    }
    if (bNegative)
        lValue = -lValue;
    // Limit is 2147483648, so "-2147483648" passes the loop and fits once negated, while
    // "2147483648" passes the loop but fails here.
    if (lValue < std::numeric_limits<qint32>::min() || lValue > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(lValue);
}

} // namespace

clsFilterNumber::clsFilterNumber(QChar cTag, QLatin1String sPhrase, FieldOf fnField)
    : clsFilterBounds(cTag, sPhrase), m_fnField(fnField) {}

void clsFilterNumber::Build(qint32 lNumber1, qint32 lNumber2, bool bBlock, bool bEnabled,
                            const QString& sName) {
    m_lLow = lNumber1;
    m_lHigh = lNumber2;
    // QString::number gives the canonical text, so a stored " +07" is written back as "7".
    SetBoundTexts(QString::number(lNumber1), QString::number(lNumber2));
    FinishBuild(bBlock, bEnabled, sName);
}

bool clsFilterNumber::CheckForMatch(const clsServer& objServer) const {
    if (!Valid())
        return false;
    const qint32 lValue = m_fnField(objServer);
    // Bounds 10 and 5 match nothing: no value is both at least 10 and at most 5.
    return m_lLow <= lValue && lValue <= m_lHigh;
}

void clsFilterNumber::ReadBounds(const QString& sLow, const QString& sHigh, bool bBlock,
                                 bool bEnabled, const QString& sName) {
    const std::optional<qint32> lLow = ReadNumber(sLow);
    const std::optional<qint32> lHigh = ReadNumber(sHigh);
    if (lLow && lHigh)
        Build(*lLow, *lHigh, bBlock, bEnabled, sName);
}
