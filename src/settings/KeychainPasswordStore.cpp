#include "settings/KeychainPasswordStore.h"

#include "settings/SettingsLog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <utility>

#include <qt6keychain/keychain.h>

namespace {

constexpr int lExitWaitMs = 5000;

struct KeyringRead {
    bool bAnswered = false;
    QString sPassword;
};

// The one read that may wait, done once at start-up. An absent entry is an
// answer too: the service is there, it just holds no password yet.
KeyringRead ReadKeyring(int lWaitMs) {
    KeyringRead objRead;
    if (!QCoreApplication::instance())
        return objRead;
    // Jobs have no parent and delete themselves when done: one that outlives
    // the wait finishes into the void instead of into a destroyed object.
    auto* pJob = new QKeychain::ReadPasswordJob(KeychainPasswordStore::ServiceName());
    pJob->setKey(KeychainPasswordStore::KeyName());
    QEventLoop objLoop;
    bool bDone = false;
    QObject::connect(pJob, &QKeychain::Job::finished, &objLoop, [&](QKeychain::Job*) {
        bDone = true;
        if (pJob->error() == QKeychain::NoError) {
            objRead.bAnswered = true;
            objRead.sPassword = pJob->textData();
        } else if (pJob->error() == QKeychain::EntryNotFound) {
            objRead.bAnswered = true;
        } else {
            qCInfo(lcSettings) << "The secret service cannot be read:" << pJob->errorString();
        }
        objLoop.quit();
    });
    QTimer::singleShot(lWaitMs, &objLoop, &QEventLoop::quit);
    pJob->start();
    if (!bDone)
        objLoop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!bDone)
        qCWarning(lcSettings) << "The secret service did not answer within" << lWaitMs << "ms";
    return objRead;
}

} // namespace

KeychainPasswordStore::KeychainPasswordStore(const QString& sSettingsFile,
                                             const QString& sKeyFolder, int lStartupWaitMs,
                                             QObject* parent)
    : PasswordStore(parent), m_objFile(sSettingsFile, sKeyFolder) {
    const KeyringRead objRead = ReadKeyring(lStartupWaitMs);
    m_bReachable = objRead.bAnswered;
    if (!m_objFile.HoldsPassword()) {
        m_sPassword = objRead.sPassword;
        return;
    }
    m_sPassword = m_objFile.Password();
    if (m_bReachable)
        StartWrite(m_sPassword);
}

KeychainPasswordStore::~KeychainPasswordStore() {
    if (!m_bWriting || !QCoreApplication::instance())
        return;
    QEventLoop objLoop;
    connect(this, &PasswordStore::Saved, &objLoop, &QEventLoop::quit);
    QTimer::singleShot(lExitWaitMs, &objLoop, &QEventLoop::quit);
    objLoop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString KeychainPasswordStore::ServiceName() {
    return QStringLiteral("Velmora Hotline Tracker");
}

QString KeychainPasswordStore::KeyName() {
    return QStringLiteral("Password");
}

void KeychainPasswordStore::SetPassword(const QString& sPassword) {
    m_sPassword = sPassword;
    // The file's copy would outrank the new value at the next start.
    m_objFile.Forget();
    StartWrite(sPassword);
}

void KeychainPasswordStore::StartWrite(const QString& sPassword) {
    if (m_bWriting) {
        m_optQueued = sPassword;
        return;
    }
    m_bWriting = true;
    QKeychain::Job* pJob = nullptr;
    if (sPassword.isEmpty()) {
        pJob = new QKeychain::DeletePasswordJob(ServiceName());
    } else {
        auto* pWrite = new QKeychain::WritePasswordJob(ServiceName());
        pWrite->setTextData(sPassword);
        pJob = pWrite;
    }
    pJob->setKey(KeyName());
    connect(pJob, &QKeychain::Job::finished, this, [this, sPassword](QKeychain::Job* pDone) {
        const QKeychain::Error eError = pDone->error();
        const bool bOk = eError == QKeychain::NoError ||
                         (sPassword.isEmpty() && eError == QKeychain::EntryNotFound);
        if (!bOk)
            qCWarning(lcSettings) << "The secret service refused the password:"
                                  << pDone->errorString();
        Written(sPassword, bOk);
    });
    pJob->start();
}

void KeychainPasswordStore::Written(const QString& sPassword, bool bOk) {
    m_bWriting = false;
    if (m_optQueued) {
        // Superseded: only the newest value's outcome matters.
        const QString sNext = *std::exchange(m_optQueued, std::nullopt);
        StartWrite(sNext);
        return;
    }
    if (bOk) {
        m_objFile.Forget();
        Q_EMIT Saved(true);
        return;
    }
    // Sealed into the settings file instead, where it outranks the secret
    // service's older copy at the next start.
    Q_EMIT Saved(m_objFile.Write(sPassword));
}
