#pragma once

#include "settings/PasswordStore.h"

// Keeps the password in memory only: nothing survives the process.
class MemoryPasswordStore final : public PasswordStore {
    Q_OBJECT
public:
    explicit MemoryPasswordStore(QString sPassword = QString(), QObject* parent = nullptr);

    QString Password() const override { return m_sPassword; }
    void SetPassword(const QString& sPassword) override;

private:
    QString m_sPassword;
};
