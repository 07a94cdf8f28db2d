#pragma once

#include "tracker/clsServer.h"

#include <QDateTime>
#include <QString>

#include <memory>

class TrackerContext;

// The FakeServers setting: records separated by the character of code 0, each
// with five fields separated by the character of code 1: name, address, port,
// user count, description.
namespace FakeServers {

inline constexpr QChar RecordSeparator = QChar(0);
inline constexpr QChar FieldSeparator = QChar(1);

// One record read into a new hand-made entry checked in at dtNow, or null
// when it cannot be read (too few fields, a number that is not one, no name).
std::unique_ptr<clsServer> ParseFakeServer(const QString& sRecord, const QDateTime& dtNow);

// Puts every readable record of the FakeServers setting into the tracker's
// list; the others are skipped without a trace.
void LoadFakeServers(TrackerContext& objContext);

} // namespace FakeServers
