#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Points HOME and the XDG folders of this process into sHome, with an empty
// runtime folder and no desktop session, so nothing reaches the operator's
// own settings, keyring or session bus.
inline bool UsePrivateHome(const QString& sHome) {
    const QString sRuntime = sHome + QStringLiteral("/run");
    if (!QDir(sHome).mkpath(QStringLiteral("run")) ||
        !QFile::setPermissions(sRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    qputenv("HOME", QFile::encodeName(sHome));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(sHome + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(sHome + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(sHome + QStringLiteral("/cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sRuntime));
    for (const char* szName :
         {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP",
          "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_KEYRING_CONTROL"})
        qunsetenv(szName);
    return true;
}
