#pragma once

#include "tracker/Clock.h"
#include "tracker/TrackerContext.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

#include <functional>
#include <memory>

class HostView;
class ListingService;
class MirrorRuns;
class RegistrationIntake;
class clsSettings;

// Where and with what the service runs. The program takes the defaults;
// tests choose ephemeral ports, their own folders and a settable clock.
struct HostOptions {
    QHostAddress objBindAddress = QHostAddress::AnyIPv4;
    quint16 nListingPort = 5498;
    quint16 nRegistrationPort = 5499;
    quint16 nMirrorPort = 5498;
    // Empty: the per-user data folder, created when missing.
    QString sDataFolder;
    // Null: the system clock.
    const Clock* pClock = nullptr;
    // Null: the per-user settings store.
    std::function<std::unique_ptr<clsSettings>()> fnCreateSettings;
};

// Runs the tracker service: owns the process-wide objects, the registration
// socket, the listing connections and the once-a-minute check.
class TrackerHost : public QObject {
    Q_OBJECT

public:
    static constexpr int CheckIntervalMs = 60000;

    TrackerHost(HostOptions objOptions, HostView& objView, QObject* pParent = nullptr);
    ~TrackerHost() override;

    // Starts the service in its fixed order; a failing step is reported and
    // ends start-up there, while what was set up keeps running. Returns
    // whether every step ran.
    bool Start();
    // The check tick: mirror schedule, expiry, stale connections.
    void Tick();
    // Saves what the window keeps and drops the mirror clients.
    void Shutdown();
    // Starts a mirror run with the stored sources, whatever DoMirroring says.
    void DoMirror();

    // Null until start-up has created it.
    TrackerContext* Context() const { return m_objContext.get(); }
    clsSettings* Settings() const { return m_objSettings.get(); }
    ListingService* Listing() const { return m_pListing; }
    MirrorRuns* Mirrors() const { return m_pMirrors; }
    quint16 ListingPort() const;
    quint16 RegistrationPort() const { return m_sckUDP.localPort(); }
    const QTimer& CheckTimer() const { return m_tmrCheck; }

Q_SIGNALS:
    // A mirror run has been started.
    void MirrorRunStarted();

private:
    void Form_Load();
    void ThrowSocketError(const QString& sWhat, const QString& sReason) const;

    HostOptions m_objOptions;
    HostView& m_objView;
    SystemClock m_objSystemClock;
    std::unique_ptr<clsSettings> m_objSettings;
    std::unique_ptr<TrackerContext> m_objContext;
    QTimer m_tmrCheck;
    QUdpSocket m_sckUDP;
    ListingService* m_pListing = nullptr;
    MirrorRuns* m_pMirrors = nullptr;
    RegistrationIntake* m_pIntake = nullptr;
    int nMirrorTicks = 0;
    bool bMirrorBusy = false;
};
