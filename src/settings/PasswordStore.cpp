/*
 * Picks the password store class for a backend setting. Only Automatic tries the secret service
 * first and falls back to the encrypted file.
 */
#include "settings/PasswordStore.h"

#include "settings/EncryptedPasswordStore.h"
#include "settings/KeychainPasswordStore.h"
#include "settings/SettingsLog.h"

std::unique_ptr<PasswordStore> PasswordStore::Open(PasswordBackend eBackend,
                                                   const QString& sSettingsFile,
                                                   const QString& sKeyFolder) {
    switch (eBackend) {
    case PasswordBackend::EncryptedFile:
        return std::make_unique<EncryptedPasswordStore>(sSettingsFile, sKeyFolder);
    case PasswordBackend::SecretService:
        return std::make_unique<KeychainPasswordStore>(sSettingsFile, sKeyFolder);
    case PasswordBackend::Automatic:
        break;
    }
    // The start-up read doubles as the probe: a secret service that cannot even
    // answer it is not trusted with later writes.
    auto pKeychain = std::make_unique<KeychainPasswordStore>(sSettingsFile, sKeyFolder);
    // Reachable reflects only the constructor's single read, which can wait up to the keychain
    // store's default start-up wait. An unreachable store is discarded here, and a new encrypted
    // store reads the same settings file.
    if (pKeychain->Reachable())
        return pKeychain;
    qCInfo(lcSettings) << "No secret service answered; the password is kept encrypted in"
                       << sSettingsFile;
    return std::make_unique<EncryptedPasswordStore>(sSettingsFile, sKeyFolder);
}
