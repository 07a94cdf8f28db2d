// Any stored BlockedIPs text reads without failing, keeps every piece, and
// writes back a text that reads and writes again unchanged; blocking questions
// never fail either.
#include "filters/clsIPRanges.h"

#include "FuzzCheck.h"

#include <netquill/clsHelper.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    // UTF-8 reaches characters beyond Latin-1 too; NULs pass through.
    const QString sStored =
        QString::fromUtf8(reinterpret_cast<const char*>(pData), qsizetype(nSize));

    clsIPRanges colRanges;
    colRanges.BuildFromRegString(sStored);
    Check(colRanges.Count() == (sStored.isEmpty() ? 0 : sStored.count(QChar(0)) + 1));

    const QString sWritten = colRanges.BuildRegString();
    clsIPRanges colReadAgain;
    colReadAgain.BuildFromRegString(sWritten);
    Check(colReadAgain.BuildRegString() == sWritten);
    Check(CopyRanges(colRanges)->BuildRegString() == sWritten);

    static const QString arrClients[] = {
        QStringLiteral("10.0.0.5"),        QStringLiteral("0.0.0.0"),
        QStringLiteral("255.255.255.255"), QString(),
        QStringLiteral("1.2.3.4.5"),       QStringLiteral("::1")};
    for (const QString& sClient : arrClients)
        colRanges.AddressIsBlocked(sClient);

    // A valid range holds its own low end unless it is upside down, and then
    // blocks it when enabled; a range that is not valid holds nothing.
    const netquill::clsHelper& objHelper = netquill::clsHelper::Instance();
    for (const auto& objRange : colRanges) {
        const bool bHolds = objRange->Valid() && objRange->IsInRange(objRange->FromAddress());
        if (objRange->Valid()) {
            netquill::clsIP objLow, objHigh;
            objLow.BuildFromString(objRange->FromAddress().toStdString());
            objHigh.BuildFromString(objRange->ToAddress().toStdString());
            Check(bHolds == objHelper.Compare(objLow, netquill::LessThanOrEqual, objHigh));
        }
        if (bHolds && objRange->Enabled())
            Check(colRanges.AddressIsBlocked(objRange->FromAddress()));
        Check(objRange->Valid() || !objRange->IsInRange(objRange->FromAddress()));
    }
    return 0;
}
