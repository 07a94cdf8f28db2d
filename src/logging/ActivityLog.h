#pragma once

#include <QObject>
#include <QString>

class clsLog;
class clsSettings;
class Clock;

// Categories of activity-log lines; each is shown only while its setting is on.
enum LogCategory : qint32 {
    ServerAdd = 1,
    ServerExpire = 2,
    ListReq = 3,
    Mirrors = 4,
    ServerFiltered = 5,
    BadPass = 6,
};

// The text of the activity log the main window shows: time-stamped lines
// joined by CR LF, kept to about 30000 characters, newest last.
class ActivityLog : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype CutAbove = 30000;
    static constexpr qsizetype KeepOnCut = 29000;

    ActivityLog(const clsSettings& objSettings, const Clock& objClock, clsLog& objLog,
                QObject* pParent = nullptr);

    void AddLogLine(const QString& sText, qint32 lCategory);
    const QString& Text() const { return m_sText; }

Q_SIGNALS:
    // A line was added; when bTextCut is true the older text was cut first and
    // the whole Text() must be shown again.
    void EntryAdded(const QString& sEntry, bool bTextCut);

private:
    bool CategoryShown(qint32 lCategory) const;

    const clsSettings& m_objSettings;
    const Clock& m_objClock;
    clsLog& m_objLog;
    QString m_sText;
};
