#include "logging/AppError.h"

AppError::AppError(qint32 lNumber, QString sSource, QString sDescription)
    : m_lNumber(lNumber), m_sSource(std::move(sSource)), m_sDescription(std::move(sDescription)),
      m_sWhat(m_sDescription.toUtf8()) {}
