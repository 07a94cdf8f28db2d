/*
 * Writes server, hit and display lines to three files in one folder, each only while its own
 * setting is on. Server and hit lines are time-stamped by the shared clock. Hit and display writes
 * catch AppError and turn the first such failure into one message through the ErrorBox callback.
 * Server writes let the failure reach the caller.
 */
#include "logging/clsLog.h"

#include "logging/AppError.h"
#include "logging/Timestamp.h"
#include "settings/clsSettings.h"
#include "tracker/Clock.h"
#include "tracker/clsServer.h"

#include <QDir>

clsLog::clsLog(const QString& sFolder, const clsSettings& objSettings, const Clock& objClock,
               ErrorBox fnShowError)
    : m_objSettings(objSettings), m_objClock(objClock), m_fnShowError(std::move(fnShowError)) {
    const QDir objFolder(sFolder);
    // Only paths are built here; each file is opened on every write.
    objServerLog.LogPath = objFolder.filePath(QStringLiteral("VelmoraTrackerServerLog.log"));
    objHitLog.LogPath = objFolder.filePath(QStringLiteral("VelmoraTrackerHitLog.log"));
    objWindowLog.LogPath = objFolder.filePath(QStringLiteral("VelmoraTrackerDisplayLog.log"));
}

void clsLog::NewServerInfo(const clsServer& objServer) {
    if (!m_objSettings.DoServerLogging())
        return;
    QString sName = objServer.ServerName();
    // Fields are separated by commas, so commas in the name become spaces: "A,B" is written as "A
    // B".
    sName.replace(QLatin1Char(','), QLatin1Char(' '));
    const QChar cComma(QLatin1Char(','));
    // The line holds timestamp, address, port, name and user count. This write is not wrapped, so
    // an AppError passes to the caller.
    objServerLog.WriteData(Timestamp(m_objClock.now()) + cComma + objServer.IPString() + cComma +
                           QString::number(objServer.Port()) + cComma + sName + cComma +
                           QString::number(objServer.UserCount()));
}

void clsLog::NewHitInfo(const QString& sIP) {
    if (m_objSettings.DoHitLogging())
        WriteCaught(objHitLog, Timestamp(m_objClock.now()) + QLatin1Char(',') + sIP);
}

void clsLog::NewDisplayLogEntry(const QString& sEntry) {
    if (m_objSettings.DoDisplayLogging())
        WriteCaught(objWindowLog, sEntry);
}

// Only AppError is caught; any other exception still reaches the caller.
void clsLog::WriteCaught(const clsLogFile& objFile, const QString& sLine) {
    try {
        objFile.WriteData(sLine);
    } catch (const AppError& e) {
        ReportLogError(e.Description(), objFile.LogPath);
    }
}

void clsLog::ReportLogError(const QString& sDescription, const QString& sPath) {
    // One flag covers both the hit and the display file, so after the first failure, later
    // failures of either file are dropped silently.
    if (bLogErrorShown)
        return;
    bLogErrorShown = true;
    const QString sCrLf = QStringLiteral("\r\n");
    const QString sTitle = QStringLiteral("Velmora Hotline Tracker");
    const QString sText =
        QStringLiteral("There was an error when trying to update the log file '") + sPath +
        QLatin1Char('\'') + sCrLf + QStringLiteral("The description of the error was:") + sCrLf +
        QStringLiteral("    \"") + sDescription + QLatin1Char('"') + sCrLf + sCrLf +
        QStringLiteral(
            "No further messages concerning this type of error will be displayed until ") +
        sTitle +
        QStringLiteral(
            " is restarted, however it is unlikely the log will be updated again until") +
        QStringLiteral(" the problem is resolved");
    // With an empty ErrorBox the message is lost, but the flag stays set.
    if (m_fnShowError)
        m_fnShowError(sTitle, sText);
}
