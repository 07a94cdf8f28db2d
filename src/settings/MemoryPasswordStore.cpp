/*
 * Keeps the password in a member and reports Saved(true) synchronously on every set.
 */
#include "settings/MemoryPasswordStore.h"

MemoryPasswordStore::MemoryPasswordStore(QString sPassword, QObject* parent)
    : PasswordStore(parent), m_sPassword(std::move(sPassword)) {}

void MemoryPasswordStore::SetPassword(const QString& sPassword) {
    m_sPassword = sPassword;
    Q_EMIT Saved(true);
}
