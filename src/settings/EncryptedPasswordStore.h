#pragma once

#include "settings/PasswordCipher.h"
#include "settings/PasswordStore.h"

#include <QSettings>

// Keeps the password sealed (PasswordCipher) under the key "Password" of the
// settings file. A plain-text password found there, as older versions left it,
// is read and sealed in its place at start-up.
class EncryptedPasswordStore final : public PasswordStore {
    Q_OBJECT
public:
    EncryptedPasswordStore(const QString& sSettingsFile, const QString& sKeyFolder,
                           QObject* parent = nullptr);

    QString Password() const override { return m_sPassword; }
    // Seals and writes at once: no keyring to wait for.
    void SetPassword(const QString& sPassword) override;
    // SetPassword without the signal; false when nothing could be written. An
    // empty password is sealed too, so that it still outranks an older copy
    // kept elsewhere.
    bool Write(const QString& sPassword);

    // Whether the settings file holds a readable password of its own.
    bool HoldsPassword() const { return m_bHeld; }
    // Removes the password from the settings file; memory keeps it.
    void Forget();

private:
    bool Store(const QString& sPassword);

    QSettings m_objSettings;
    PasswordCipher m_objCipher;
    QString m_sPassword;
    bool m_bHeld = false;
};
