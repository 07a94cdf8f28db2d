#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Seals the password for the user with libsodium's secretbox under a random
// 32-byte key kept in the file "password.key" of the key folder, mode 0600.
// A sealed text is the prefix "{secretbox}" and the base64 of a fresh random
// nonce followed by the ciphertext, so it is never mistaken for a plain password
// and sealing the same password twice never gives the same text.
class PasswordCipher {
public:
    explicit PasswordCipher(QString sKeyFolder);

    static bool IsSealed(QStringView sStored);
    QString KeyFilePath() const;

    // The sealed text of sPassword, creating the key file on first use;
    // nothing when the key file cannot be read or made.
    std::optional<QString> Seal(const QString& sPassword) const;
    // The password inside sSealed; nothing when there is no key, the key is
    // another one, or the text was altered.
    std::optional<QString> Open(QStringView sSealed) const;

private:
    QString m_sKeyFolder;
};
