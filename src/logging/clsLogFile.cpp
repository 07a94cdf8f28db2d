/*
 * Appends one line per call, opening and closing the file each time. A failed open, short write or
 * failed flush becomes AppError number 75.
 */
#include "logging/clsLogFile.h"

#include "logging/AppError.h"

#include <QFile>

void clsLogFile::WriteData(const QString& sText) const {
    QFile objFile(LogPath);
    const QByteArray arrLine = sText.toLatin1() + "\r\n";
    if (!objFile.open(QIODevice::WriteOnly | QIODevice::Append) ||
        objFile.write(arrLine) != arrLine.size() || !objFile.flush())
        throw AppError(75, QStringLiteral("clsLogFile.WriteData()"), objFile.errorString());
}
