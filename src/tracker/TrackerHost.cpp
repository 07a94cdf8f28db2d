/*
 * Assembles and runs the tracker service. Start runs Form_Load inside Trap, and Form_Load builds
 * the settings, the context and then the services that refer to it. It also opens the listing and
 * registration ports and loads the hand-made entries; a throw stops the sequence at that step.
 * Tick runs on the one-minute timer: it schedules mirror runs, expires entries and closes stale
 * listing connections.
 */
#include "tracker/TrackerHost.h"

#include "logging/AppError.h"
#include "logging/ErrorReporter.h"
#include "mirror/MirrorRuns.h"
#include "settings/FakeServers.h"
#include "settings/clsSettings.h"
#include "tracker/HostView.h"
#include "tracker/ListingService.h"
#include "tracker/RegistrationIntake.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Room for bursts of registrations while the event loop is busy.
constexpr int RegistrationBufferBytes = 4 * 1024 * 1024;

} // namespace

TrackerHost::TrackerHost(HostOptions objOptions, HostView& objView, QObject* pParent)
    : QObject(pParent), m_objOptions(std::move(objOptions)), m_objView(objView) {
    connect(&m_tmrCheck, &QTimer::timeout, this, &TrackerHost::Tick);
}

TrackerHost::~TrackerHost() {
    // The services refer to the context; let them go first.
    delete m_pMirrors;
    delete m_pIntake;
    delete m_pListing;
}

quint16 TrackerHost::ListingPort() const {
    // 0 until start-up has created the listing service.
    return m_pListing ? m_pListing->Port() : 0;
}

void TrackerHost::ThrowSocketError(const QString& sWhat, const QString& sReason) const {
    throw AppError(AppError::ErrorBase, QStringLiteral("TrackerHost"),
                   sWhat + QStringLiteral(": ") + sReason);
}

bool TrackerHost::Start() {
    bool bStarted = false;
    // bStarted is set only after Form_Load returns, so a throw at any step makes Start return
    // false.
    Trap("frmMain", "Form_Load", [&] {
        Form_Load();
        bStarted = true;
    });
    return bStarted;
}

void TrackerHost::Form_Load() {
    // Options without a clock use the host's own system clock, which outlives the context.
    const Clock& objClock = m_objOptions.pClock ? *m_objOptions.pClock : m_objSystemClock;
    m_objSettings = m_objOptions.fnCreateSettings ? m_objOptions.fnCreateSettings()
                                                  : std::make_unique<clsSettings>();
    QString sDataFolder = m_objOptions.sDataFolder;
    if (sDataFolder.isEmpty())
        sDataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(sDataFolder);
    m_objContext =
        std::make_unique<TrackerContext>(objClock, *m_objSettings, m_objView, sDataFolder);
    m_pMirrors = new MirrorRuns(*m_objContext, m_objOptions.nMirrorPort, this);
    // Replaces the context's empty rule list with the one from settings before the listing,
    // registration or fake-server steps below can store entries.
    m_objContext->Rules = m_objSettings->Filters();
    m_objContext->BlockedRanges->BuildFromRegString(m_objSettings->BlockedIPs());

    m_objView.ApplyWindowSettings();
    // The timer starts before the ports are opened, so it keeps ticking even if a bind below
    // throws.
    m_tmrCheck.start(CheckIntervalMs);

    m_pListing = new ListingService(*m_objContext, this);
    // A throw here skips the UDP port, the intake and the fake servers; the timer and mirror
    // clients stay running.
    if (!m_pListing->Listen(m_objOptions.objBindAddress, m_objOptions.nListingPort))
        ThrowSocketError(QStringLiteral("Cannot listen on TCP port ") +
                             QString::number(m_objOptions.nListingPort),
                         m_pListing->ErrorString());
    if (!m_sckUDP.bind(m_objOptions.objBindAddress, m_objOptions.nRegistrationPort))
        ThrowSocketError(QStringLiteral("Cannot bind UDP port ") +
                             QString::number(m_objOptions.nRegistrationPort),
                         m_sckUDP.errorString());
    m_sckUDP.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                             RegistrationBufferBytes);
    m_pIntake = new RegistrationIntake(*m_objContext, m_sckUDP, this);
    FakeServers::LoadFakeServers(*m_objContext);

    m_objView.ReCalculateCounts();
    m_objView.PrepareTray();
    m_objView.ReCalculateCounts();
    if (m_objSettings->DoMirroring())
        DoMirror();
}

void TrackerHost::DoMirror() {
    if (!m_pMirrors)
        return;
    m_pMirrors->DoMirror();
    Q_EMIT MirrorRunStarted();
}

void TrackerHost::Tick() {
    if (!m_objContext)
        return;
    Trap("frmMain", "tmrCheck_Timer", [&] {
        try {
            // With MirrorInterval 3 and the count at 0, ticks one to three only count up and the
            // fourth runs the mirror and resets, so a run comes every MirrorInterval + 1 ticks;
            // while a run is in progress a tick only counts.
            if (nMirrorTicks < m_objSettings->MirrorInterval() || bMirrorBusy) {
                ++nMirrorTicks;
            } else {
                bMirrorBusy = true;
                nMirrorTicks = 0;
                if (m_objSettings->DoMirroring())
                    DoMirror();
                bMirrorBusy = false;
            }
            m_objContext->Servers.ExpireServers();
            if (m_pListing)
                m_pListing->CloseStaleSockets(false);
        } catch (...) {
            // The flag is cleared before rethrowing, or every later tick would only count and
            // never mirror again.
            bMirrorBusy = false;
            throw;
        }
    });
}

void TrackerHost::Shutdown() {
    Trap("frmMain", "Form_QueryUnload", [&] {
        if (m_objContext)
            m_objView.SaveWindowSize();
        // Nulling the pointer makes both DoMirror and the destructor find no mirror clients.
        delete m_pMirrors;
        m_pMirrors = nullptr;
    });
}
