#include <netquill/clsHelper.h>
#include <netquill/clsIP.h>

int main() {
    netquill::clsIP objIP;
    objIP.BuildFromString(" 010.000.000.001 ");
    const netquill::clsIP objOther = netquill::clsHelper::Instance().BuildIP("10.0.0.2");
    const bool bLess = netquill::clsHelper::Instance().Compare(objIP, netquill::LessThan, objOther);
    return objIP.Describe() == "10.0.0.1" && bLess ? 0 : 1;
}
