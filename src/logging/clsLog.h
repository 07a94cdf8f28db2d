#pragma once

#include "logging/clsLogFile.h"

#include <QString>

#include <functional>

class clsServer;
class clsSettings;
class Clock;

// The three log files in the per-user data folder, each written while its own
// setting is on. Files only grow.
class clsLog {
public:
    // Shows the one-time message about a log file that cannot be written.
    using ErrorBox = std::function<void(const QString& sTitle, const QString& sText)>;

    clsLog(const QString& sFolder, const clsSettings& objSettings, const Clock& objClock,
           ErrorBox fnShowError);

    QString ServerLogPath() const { return objServerLog.LogPath; }
    QString HitLogPath() const { return objHitLog.LogPath; }
    QString WindowLogPath() const { return objWindowLog.LogPath; }

    // A failure to write the server log passes to the caller.
    void NewServerInfo(const clsServer& objServer);
    // Failures of these two are shown once per run and otherwise dropped.
    void NewHitInfo(const QString& sIP);
    void NewDisplayLogEntry(const QString& sEntry);

private:
    void WriteCaught(const clsLogFile& objFile, const QString& sLine);
    void ReportLogError(const QString& sDescription, const QString& sPath);

    const clsSettings& m_objSettings;
    const Clock& m_objClock;
    ErrorBox m_fnShowError;
    clsLogFile objHitLog;
    clsLogFile objServerLog;
    clsLogFile objWindowLog;
    bool bLogErrorShown = false;
};
