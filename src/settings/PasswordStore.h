#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Where the registration password is kept between runs.
enum class PasswordBackend {
    // The desktop's secret service when one answers at start-up, else EncryptedFile.
    Automatic,
    // The desktop's secret service, even when it does not answer at start-up; a value
    // it refuses to store is kept as EncryptedFile would keep it.
    SecretService,
    // Encrypted in the settings file under a random key in a file only the user can read.
    EncryptedFile,
};

// Holds the password in memory and keeps a protected copy of it. Reading never
// waits, and a new value is taken at once while its protected copy is written
// in the background, so no event handler ever waits on a keyring.
class PasswordStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QString Password() const = 0;
    virtual void SetPassword(const QString& sPassword) = 0;
    // True while the protected copy of the latest value is still being written.
    virtual bool IsSaving() const { return false; }

    // The store for the settings file sSettingsFile: the password is read here,
    // once; sKeyFolder holds the key of the encrypted copy.
    static std::unique_ptr<PasswordStore>
    Open(PasswordBackend eBackend, const QString& sSettingsFile, const QString& sKeyFolder);

Q_SIGNALS:
    // The protected copy of the latest value has been written, or could not be (bOk false).
    void Saved(bool bOk);
};
