#pragma once

#include <QString>

// One log file. Each line is written with its own open, write and close, so a
// crash or a forced stop loses no line already written.
class clsLogFile {
public:
    QString LogPath;

    // Appends sText and CR LF, one byte per character; throws AppError when
    // the file cannot be written.
    void WriteData(const QString& sText) const;
};
