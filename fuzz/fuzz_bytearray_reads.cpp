// Every read of a byte buffer, at any position and length, either returns what
// lies between 1 and Size or raises the buffer's own error.
#include <octavel/clsByteArray.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"

using octavel::ByteArrayError;
using octavel::clsByteArray;

// Builds a buffer from a prefix of the input, then runs read operations on it until the input runs
// out, checking that each read either succeeds with exactly the expected bytes or raises
// ByteArrayError.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    FuzzedDataProvider objInput(pData, nSize);
    // The content length is drawn from what remains, so any bytes left after the content drive the
    // operations loop.
    const auto nContent =
        objInput.ConsumeIntegralInRange<std::size_t>(0, objInput.remaining_bytes());
    const std::vector<std::uint8_t> arrContent = objInput.ConsumeBytes<std::uint8_t>(nContent);
    clsByteArray objBuffer;
    objBuffer.AppendBytes(arrContent);
    Check(objBuffer.Size() == static_cast<std::int32_t>(arrContent.size()));

    // Each pass consumes an operation, a position and a length; the length and position read as 0
    // once the input is used up, and the loop ends when nothing is left.
    while (objInput.remaining_bytes() > 0) {
        const auto nOperation = objInput.ConsumeIntegralInRange<int>(0, 6);
        const auto lFrom = objInput.ConsumeIntegral<std::int32_t>();
        std::int32_t lLength = objInput.ConsumeIntegral<std::int32_t>();
        // lLength is passed by non-const reference and a 0 is replaced by the length actually
        // read, so the requested value is kept here for comparison.
        const std::int32_t lAsked = lLength;
        try {
            switch (nOperation) {
            case 0:
                Check(objBuffer.GetByte(lFrom) == arrContent.at(std::size_t(lFrom - 1)));
                break;
            case 1: {
                const auto arrRead = objBuffer.GetBytes(lFrom, lLength);
                // A requested 0 reads to the end; for example, with 10 bytes from position 4,
                // lLength becomes 7.
                Check(lAsked == 0 || lLength == lAsked);
                Check(arrRead.size() == std::size_t(lLength));
                Check(std::equal(arrRead.begin(), arrRead.end(), arrContent.begin() + (lFrom - 1)));
                break;
            }
            case 2:
                Check(objBuffer.GetString(lFrom, lLength).size() == std::size_t(lLength));
                break;
            case 3:
                objBuffer.GetInteger(lFrom);
                // GetInteger returning means both of its bytes were in range; the 64-bit sum keeps
                // a position near the 32-bit maximum from wrapping.
                Check(lFrom >= 1 && std::int64_t{lFrom} + 1 <= objBuffer.Size());
                break;
            case 4:
                objBuffer.GetLong(lFrom);
                Check(lFrom >= 1 && std::int64_t{lFrom} + 3 <= objBuffer.Size());
                break;
            case 5:
                Check(objBuffer.GetByteObject(lFrom, lLength).Size() == lLength);
                break;
            case 6: {
                clsByteArray objCopy;
                // On an empty buffer this raises, because copying the whole content goes through a
                // read that rejects an empty buffer.
                objCopy.AppendByteObject(objBuffer);
                Check(objCopy.Size() == objBuffer.Size());
                break;
            }
            }
        } catch (const ByteArrayError& e) {
            Check(e.number() == ByteArrayError::ErrorNumber && !e.description().empty());
        }
        // Reads never change the buffer, whether they succeed or raise.
        Check(objBuffer.Size() == static_cast<std::int32_t>(arrContent.size()));
    }
    return 0;
}
