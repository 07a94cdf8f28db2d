/*
 * Formats a trapped failure as a multi-line report and writes it to the lcErrors category.
 * ReportCurrentException rethrows the failure being handled and maps each known error type to a
 * number and description before reporting it.
 */
#include "logging/ErrorReporter.h"

#include "logging/AppError.h"

#include <netquill/netquill.h>
#include <octavel/ByteArrayError.h>

Q_LOGGING_CATEGORY(lcErrors, "orvane.errors")

QString ComposeErrorReport(qint32 lNumber, const QString& sModule, const QString& sProcedure,
                           const QString& sDescription, qint32 lLine) {
    const QString sCrLf = QStringLiteral("\r\n");
    QString sText = QStringLiteral("Error [") + QString::number(lNumber) + QStringLiteral("] ") +
                    sCrLf + sDescription + sCrLf + QStringLiteral("happened in ") + sModule +
                    QLatin1Char('.') + sProcedure;
    // A procedure given as "Timer" or as "Timer()" both end with exactly one pair, as in
    // "frmMain.Timer()".
    if (!sProcedure.endsWith(QLatin1String("()")))
        sText += QLatin1String("()");
    // A line of zero, the default, adds no "on line" part.
    if (lLine > 0)
        sText += sCrLf + QStringLiteral("on line ") + QString::number(lLine);
    return sText;
}

void ReportError(qint32 lNumber, const QString& sModule, const QString& sProcedure,
                 const QString& sDescription, qint32 lLine) noexcept {
    try {
        qCWarning(lcErrors).noquote()
            << ComposeErrorReport(lNumber, sModule, sProcedure, sDescription, lLine);
    } catch (...) {
        // Reporting must never fail its caller.
    }
}

void ReportCurrentException(const char* sModule, const char* sProcedure) noexcept {
    const QString sModuleName = QString::fromLatin1(sModule);
    const QString sProcedureName = QString::fromLatin1(sProcedure);
    try {
        // A bare throw rethrows the active exception; with no active exception it calls
        // std::terminate.
        throw;
    } catch (const AppError& e) {
        ReportError(e.Number(), sModuleName, sProcedureName, e.Description());
    } catch (const octavel::ByteArrayError& e) {
        ReportError(qint32(e.number()), sModuleName, sProcedureName,
                    QString::fromStdString(e.description()));
    } catch (const netquill::IPError& e) {
        ReportError(qint32(e.number()), sModuleName, sProcedureName,
                    QString::fromStdString(e.description()));
    } catch (const std::bad_alloc&) {
        ReportError(7, sModuleName, sProcedureName, QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        // -1 marks failures that carry no number of their own.
        ReportError(-1, sModuleName, sProcedureName, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportError(-1, sModuleName, sProcedureName, QStringLiteral("Unknown failure"));
    }
}
