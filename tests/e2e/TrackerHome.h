#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// One real tracker's own home: its settings file and data folder in a
// temporary folder, no desktop and no session bus.
class TrackerHome {
public:
    QString SettingsPath() const {
        return m_objHome.filePath(QStringLiteral("config/Orvane/Velmora Hotline Tracker.ini"));
    }
    QString DataPath(const QString& sFile) const {
        return m_objHome.filePath(QStringLiteral("data/Orvane/") + sFile);
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment objEnvironment = QProcessEnvironment::systemEnvironment();
        objEnvironment.insert(QStringLiteral("HOME"), m_objHome.path());
        objEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                              m_objHome.filePath(QStringLiteral("config")));
        objEnvironment.insert(QStringLiteral("XDG_DATA_HOME"),
                              m_objHome.filePath(QStringLiteral("data")));
        objEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        objEnvironment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return objEnvironment;
    }

private:
    QTemporaryDir m_objHome;
};

// Ends a tracker started for a test, politely first.
inline void StopTracker(QProcess& objTracker) {
    if (objTracker.state() == QProcess::NotRunning)
        return;
    objTracker.terminate();
    if (!objTracker.waitForFinished(5000)) {
        objTracker.kill();
        objTracker.waitForFinished(5000);
    }
}
