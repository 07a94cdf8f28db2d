#include "settings/EncryptedPasswordStore.h"

#include "settings/SettingsLog.h"

namespace {

const QString sKey = QStringLiteral("Settings/Password");

} // namespace

EncryptedPasswordStore::EncryptedPasswordStore(const QString& sSettingsFile,
                                               const QString& sKeyFolder, QObject* parent)
    : PasswordStore(parent), m_objSettings(sSettingsFile, QSettings::IniFormat),
      m_objCipher(sKeyFolder) {
    const QString sStored = m_objSettings.value(sKey).toString();
    if (sStored.isEmpty())
        return;
    if (!PasswordCipher::IsSealed(sStored)) {
        m_sPassword = sStored;
        m_bHeld = true;
        Store(sStored);
        return;
    }
    if (const auto optPassword = m_objCipher.Open(sStored)) {
        m_sPassword = *optPassword;
        m_bHeld = true;
    } else {
        // Left in the file untouched: a key file restored from a backup may
        // still open it. Until then, or until a new password is set, the
        // password reads as empty.
        qCWarning(lcSettings) << "The stored password cannot be decrypted with"
                              << m_objCipher.KeyFilePath() << "; it reads as empty";
    }
}

void EncryptedPasswordStore::SetPassword(const QString& sPassword) {
    Q_EMIT Saved(Write(sPassword));
}

bool EncryptedPasswordStore::Write(const QString& sPassword) {
    m_sPassword = sPassword;
    return Store(sPassword);
}

void EncryptedPasswordStore::Forget() {
    if (!m_objSettings.contains(sKey))
        return;
    m_objSettings.remove(sKey);
    m_objSettings.sync();
    m_bHeld = false;
}

bool EncryptedPasswordStore::Store(const QString& sPassword) {
    // Never falls back to plain text: a password that cannot be sealed stays
    // in memory only, and whatever the file held before stays as it was.
    const auto optSealed = m_objCipher.Seal(sPassword);
    if (!optSealed) {
        qCWarning(lcSettings) << "The password could not be encrypted; it is kept until exit only";
        return false;
    }
    m_objSettings.setValue(sKey, *optSealed);
    m_objSettings.sync();
    if (m_objSettings.status() != QSettings::NoError) {
        qCWarning(lcSettings) << "The password could not be written to" << m_objSettings.fileName();
        return false;
    }
    m_bHeld = true;
    return true;
}
