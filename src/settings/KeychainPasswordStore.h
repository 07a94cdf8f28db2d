#pragma once

#include "settings/EncryptedPasswordStore.h"
#include "settings/PasswordStore.h"

#include <optional>

// Keeps the password in the desktop's secret service through QtKeychain, under
// the service "Velmora Hotline Tracker" and the key "Password".
//
// The settings file may hold a password too: a plain-text one from before, or
// a sealed one that the secret service refused to take. Whatever it holds is
// the newer value, so it wins at start-up and is moved into the secret service.
class KeychainPasswordStore final : public PasswordStore {
    Q_OBJECT
public:
    // How long start-up waits for the secret service, which may be showing the
    // user an unlock prompt.
    static constexpr int DefaultStartupWait = 20000;

    KeychainPasswordStore(const QString& sSettingsFile, const QString& sKeyFolder,
                          int lStartupWaitMs = DefaultStartupWait, QObject* parent = nullptr);
    // Gives a write still on its way a short while to land, so that the last
    // change before exit is not lost.
    ~KeychainPasswordStore() override;

    static QString ServiceName();
    static QString KeyName();

    // Whether the secret service answered the start-up read.
    bool Reachable() const { return m_bReachable; }

    QString Password() const override { return m_sPassword; }
    void SetPassword(const QString& sPassword) override;
    bool IsSaving() const override { return m_bWriting; }

private:
    void StartWrite(const QString& sPassword);
    void Written(const QString& sPassword, bool bOk);

    EncryptedPasswordStore m_objFile;
    QString m_sPassword;
    bool m_bReachable = false;
    bool m_bWriting = false;
    // The newest value, waiting for the write before it to end.
    std::optional<QString> m_optQueued;
};
