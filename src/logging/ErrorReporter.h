#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcErrors)

// The text a trapped failure is reported with.
QString ComposeErrorReport(qint32 lNumber, const QString& sModule, const QString& sProcedure,
                           const QString& sDescription, qint32 lLine = 0);

// Writes a trapped failure to the error log category (stderr by default). It
// never raises and never interrupts the operator.
void ReportError(qint32 lNumber, const QString& sModule, const QString& sProcedure,
                 const QString& sDescription, qint32 lLine = 0) noexcept;

// Reports whatever failure is being handled; call only inside a catch block.
void ReportCurrentException(const char* sModule, const char* sProcedure) noexcept;

// Runs an event handler's body and reports any failure instead of letting it
// escape, so one failing event never stops the service.
template <typename Body>
void Trap(const char* sModule, const char* sProcedure, Body&& fnBody) noexcept {
    try {
        fnBody();
    } catch (...) {
        ReportCurrentException(sModule, sProcedure);
    }
}
