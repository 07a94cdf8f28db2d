#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure of the tracker's own code: number, source and description, as
// every handler's trap hands it to the error reporter.
class AppError : public std::exception {
public:
    static constexpr qint32 ErrorBase = qint32(0x80040000);
    // Refused server-entry fields and fake-server checks.
    static constexpr qint32 InvalidField = ErrorBase + 1234;
    // Launching a document with its application.
    static constexpr qint32 DocumentLaunch = ErrorBase + 1300;
    // The runtime's classic numbers for the same kinds of failure.
    static constexpr qint32 Overflow = 6;
    static constexpr qint32 TypeMismatch = 13;
    static constexpr qint32 KeyNotFound = 5;
    static constexpr qint32 DuplicateKey = 457;

    AppError(qint32 lNumber, QString sSource, QString sDescription);

    // A collection asked for a key or position it does not hold.
    static AppError KeyNotFoundIn(const QString& sSource);
    // A collection given a key it already holds.
    static AppError DuplicateKeyIn(const QString& sSource);

    qint32 Number() const { return m_lNumber; }
    const QString& Source() const { return m_sSource; }
    const QString& Description() const { return m_sDescription; }
    const char* what() const noexcept override { return m_sWhat.constData(); }

private:
    qint32 m_lNumber;
    QString m_sSource;
    QString m_sDescription;
    QByteArray m_sWhat;
};
