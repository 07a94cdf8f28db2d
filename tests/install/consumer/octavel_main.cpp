/*
 * Exits 0 only if the string and number make six bytes and GetInteger(5) reads 1.
 */
#include <octavel/clsByteArray.h>

int main() {
    octavel::clsByteArray objBuffer;
    objBuffer.AppendString("HTRK");
    objBuffer.AppendNumber(1, 2);
    return objBuffer.Size() == 6 && objBuffer.GetInteger(5) == 1 ? 0 : 1;
}
