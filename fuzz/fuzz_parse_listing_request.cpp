// Any first arrival on a listing connection is judged without raising, and a
// version query is never taken for a listing request.
#include "tracker/ListingService.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    octavel::clsByteArray objRequest;
    objRequest.AppendBytes(std::span<const std::uint8_t>(pData, nSize));
    const bool bVersion = IsVersionRequest(objRequest);
    const bool bListing = ParseListingRequest(objRequest);
    if ((bVersion && bListing) || (bListing && nSize < 6))
        std::abort();
    return 0;
}
