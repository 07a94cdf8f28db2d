// Any FakeServers text loads without crashing, and what it loads, written
// out and loaded again, writes out the same text.
#include "settings/FakeServers.h"
#include "tracker/clsServers.h"

#include "FuzzCheck.h"

namespace {

QString Load(const QString& sStored, clsServers& objList) {
    const QDateTime dtNow(QDate(2002, 3, 5), QTime(12, 0));
    for (const QString& sRecord : sStored.split(FakeServers::RecordSeparator))
        if (auto objServer = FakeServers::ParseFakeServer(sRecord, dtNow))
            objList.AddOrUpdate(std::move(objServer));
    return objList.BuildRegString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const QString sStored =
        QString::fromLatin1(reinterpret_cast<const char*>(pData), qsizetype(nSize));
    clsServers objFirst, objSecond;
    const QString sWritten = Load(sStored, objFirst);
    Check(Load(sWritten, objSecond) == sWritten);
    Check(objFirst.Count() <= objFirst.Size());
    return 0;
}
