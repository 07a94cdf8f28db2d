/*
 * Text rule kinds: Build stores the text and the two match flags, and ReadFields maps the seven
 * stored fields onto Build's differently ordered parameters. CheckForMatch compares the text with
 * the field that a kind's function takes from the server.
 */
#include "filters/clsFilterText.h"

#include "tracker/clsServer.h"

clsFilterText::clsFilterText(QChar cTag, QLatin1String sPhrase, FieldOf fnField)
    : clsFilterRule(cTag, sPhrase, 7), m_fnField(fnField) {}

void clsFilterText::Build(const QString& sText, bool bMatchCase, bool bBlock, bool bExactMatch,
                          bool bEnabled, const QString& sName) {
    m_sText = sText;
    m_bMatchCase = bMatchCase;
    m_bExactMatch = bExactMatch;
    FinishBuild(bBlock, bEnabled, sName);
}

bool clsFilterText::CheckForMatch(const clsServer& objServer) const {
    if (!Valid())
        return false;
    QString sField = m_fnField(objServer);
    QString sText = m_sText;
    if (!m_bMatchCase) {
        // Both sides are upper-cased, so "abc" and "ABC" match when case is ignored.
        sField = sField.toUpper();
        sText = sText.toUpper();
    }
    // An empty text is contained in every field.
    return m_bExactMatch ? sField == sText : sField.contains(sText);
}

QString clsFilterText::Description() const {
    return SentenceStart() + (m_bExactMatch ? QLatin1String(" is ") : QLatin1String(" contains ")) +
           m_sText + QLatin1String(" (") +
           (m_bMatchCase ? QLatin1String(" match ") : QLatin1String(" ignore ")) +
           QLatin1String(" case)");
}

QStringList clsFilterText::WriteFields() const {
    return {m_sText,
            WriteFlag(Block()),
            WriteFlag(m_bExactMatch),
            WriteFlag(m_bMatchCase),
            WriteFlag(Enabled()),
            Name()};
}

void clsFilterText::ReadFields(const QStringList& arrFields) {
    // The stored order is text, block, exact, case, enabled, name, so index 4 (case) is passed
    // first among the flags.
    Build(arrFields[1], ReadFlag(arrFields[4]), ReadFlag(arrFields[2]), ReadFlag(arrFields[3]),
          ReadFlag(arrFields[5]), arrFields[6]);
}

void clsFilterText::Clear() {
    m_sText.clear();
    // Both flags return to false, as on a new rule, before the base clears the shared state.
    m_bMatchCase = false;
    m_bExactMatch = false;
    clsFilterRule::Clear();
}
