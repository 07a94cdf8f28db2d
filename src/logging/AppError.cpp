/*
 * Builds AppError values. The description is also kept as UTF-8 bytes, so what() returns a pointer
 * that stays valid as long as the error does.
 */
#include "logging/AppError.h"

AppError::AppError(qint32 lNumber, QString sSource, QString sDescription)
    : m_lNumber(lNumber), m_sSource(std::move(sSource)), m_sDescription(std::move(sDescription)),
      m_sWhat(m_sDescription.toUtf8()) {}

AppError AppError::KeyNotFoundIn(const QString& sSource) {
    return AppError(KeyNotFound, sSource, QStringLiteral("Invalid procedure call or argument"));
}

AppError AppError::DuplicateKeyIn(const QString& sSource) {
    return AppError(DuplicateKey, sSource,
                    QStringLiteral("This key is already associated with an element of this "
                                   "collection"));
}
