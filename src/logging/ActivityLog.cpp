/*
 * Keeps the activity-log text in memory. A line is added only while its category's setting is on,
 * and gets the clock's time in front when timestamps are enabled. Older text is cut once it grows
 * past the size limit. Each added line is then signalled to listeners and handed to the display
 * log file.
 */
#include "logging/ActivityLog.h"

#include "logging/Timestamp.h"
#include "logging/clsLog.h"
#include "settings/clsSettings.h"
#include "tracker/Clock.h"

ActivityLog::ActivityLog(const clsSettings& objSettings, const Clock& objClock, clsLog& objLog,
                         QObject* pParent)
    : QObject(pParent), m_objSettings(objSettings), m_objClock(objClock), m_objLog(objLog) {}

bool ActivityLog::CategoryShown(qint32 lCategory) const {
    switch (lCategory) {
    case ServerAdd:
        return m_objSettings.ShowLogServerAdd();
    case ServerExpire:
        return m_objSettings.ShowLogServerExpire();
    case ListReq:
        return m_objSettings.ShowLogListReq();
    case Mirrors:
        return m_objSettings.ShowLogMirrors();
    case ServerFiltered:
        return m_objSettings.ShowLogServerFiltered();
    case BadPass:
        return m_objSettings.ShowLogBadPass();
    default:
        // Any other value, including 0, is never shown.
        return false;
    }
}

void ActivityLog::AddLogLine(const QString& sText, qint32 lCategory) {
    if (!CategoryShown(lCategory))
        return;
    // The cut happens before appending. A text of 30001 characters keeps only its last 29000, so
    // between cuts the text can run over 30000 by one entry.
    const bool bTextCut = m_sText.size() > CutAbove;
    if (bTextCut)
        m_sText = m_sText.right(KeepOnCut);
    // The separator goes only between lines, so the text never starts with CR LF.
    if (!m_sText.isEmpty())
        m_sText += QLatin1String("\r\n");
    const QString sEntry = m_objSettings.ShowLogTimestamp()
                               ? Timestamp(m_objClock.now()) + QLatin1Char(' ') + sText
                               : sText;
    m_sText += sEntry;
    Q_EMIT EntryAdded(sEntry, bTextCut);
    m_objLog.NewDisplayLogEntry(sEntry);
}
