// Any datagram from any sender either gives nothing or a server entry whose
// listing record is well formed.
#include "tracker/RegistrationIntake.h"

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 1)
        return 0;
    // The first byte picks the sender, so odd address texts are tried too.
    static const char* const arrSenders[] = {
        "10.0.0.5", "0.0.0.0", "255.255.255.255", "1.2.3", "1.2.3.4.5", "a.b.c.d", "", "300.1.1.1"};
    const QString sSender = QString::fromLatin1(arrSenders[pData[0] % std::size(arrSenders)]);
    octavel::clsByteArray objData;
    objData.AppendBytes(std::span<const std::uint8_t>(pData + 1, nSize - 1));

    const auto objRegistration = ParseRegistration(objData, sSender);
    if (!objRegistration)
        return 0;
    const clsServer& objServer = *objRegistration->objServer;
    Check(!objServer.ServerName().isEmpty() && objServer.ServerName().size() <= 255);
    Check(objServer.Description().size() <= 255 && objRegistration->sPassword.size() <= 255);
    Check(objServer.UniqueID() == sSender + QLatin1Char(':') + QString::number(objServer.Port()));
    const octavel::clsByteArray objRecord = objServer.BuildListingEntry();
    Check(objRecord.Size() == 12 + objServer.ServerName().size() + objServer.Description().size());
    return 0;
}
