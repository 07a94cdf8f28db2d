/*
 * Checks clsSubnet through Qt Test data tables. Each row gives a base and a mask as QVariant
 * cells: Arg turns each cell into the Variant that Build takes, and Subnet builds a fresh object
 * from the pair. Results are read back as dotted text through Text, which wraps Describe, so every
 * check compares strings except the one on AddressCount. The rows cover bit counts given as
 * numbers or text, rounding of fractional bits, dotted and non-contiguous masks, failed builds
 * that must leave the object unchanged, the wording of the description, address numbering, and
 * independence of returned addresses. clsHelper's BuildSubnet is checked last with the same kinds
 * of input.
 */
#include "NetquillTestSupport.h"

#include <netquill/clsHelper.h>
#include <netquill/clsSubnet.h>

#include <QtTest>

using namespace netquill;
using namespace NetquillTest;

namespace {

// A table cell that stands for an address value (not its text) as an argument.
struct AddressArg {
    // Raw text of the address; Arg passes it to IP only when the cell's stored type is AddressArg.
    QByteArray sText;
};

} // namespace

// Needed so QVariant::fromValue can store an AddressArg and Arg can read it back with
// value<AddressArg>().
Q_DECLARE_METATYPE(AddressArg)

namespace {

// Wraps the text so that Arg builds an address object from it; a bare QByteArray cell instead
// reaches Build as a string to be parsed.
QVariant Address(const char* sText) {
    return QVariant::fromValue(AddressArg{sText});
}

// Table cells to arguments: QByteArray is text, int/double/qulonglong numbers.
Variant Arg(const QVariant& vntCell) {
    // Dispatch is on the cell's stored type: QVariant(24) arrives as an int, QVariant(24ull) as a
    // qulonglong, and QVariant(QByteArray("24")) as a std::string. Any other type falls to the
    // default branch and is read as an AddressArg.
    switch (vntCell.typeId()) {
    case QMetaType::Int:
        return vntCell.toInt();
    case QMetaType::Double:
        return vntCell.toDouble();
    case QMetaType::ULongLong:
        return vntCell.toULongLong();
    case QMetaType::QByteArray:
        return vntCell.toByteArray().toStdString();
    default:
        return IP(vntCell.value<AddressArg>().sText);
    }
}

// Builds on a default object with one Build call and returns it by value. Tests that expect Build
// to fail call Build directly instead, so they can inspect the object afterwards.
clsSubnet Subnet(const QVariant& vntBase, const QVariant& vntMask) {
    clsSubnet objSubnet;
    objSubnet.Build(Arg(vntBase), Arg(vntMask));
    return objSubnet;
}

// Converts Describe's std::string to QByteArray so that QCOMPARE can print both sides on a
// mismatch.
QByteArray Text(const clsSubnet& objSubnet) {
    return QByteArray::fromStdString(objSubnet.Describe());
}

// Prefix of the failure text when a string does not parse; the rows append the offending input in
// upper case.
const QByteArray CouldNotBuild = "Could not build an IP address from the string ";

} // namespace

// Each *_data slot fills a table whose rows Qt Test feeds, one at a time, to the slot of the same
// name without the suffix.
class tst_NetquillSubnet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void build_data();
    void build();
    void buildFailsWithoutChange_data();
    void buildFailsWithoutChange();
    void describe_data();
    void describe();
    void getAddress_data();
    void getAddress();
    void getAddressOutOfRange_data();
    void getAddressOutOfRange();
    void returnedAddressesAreCopies();
    void helperBuildsSubnets();
};

void tst_NetquillSubnet::build_data() {
    QTest::addColumn<QVariant>("base");
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<QByteArray>("network");
    QTest::addColumn<QByteArray>("netmask");
    QTest::addColumn<QByteArray>("broadcast");
    // The count is a double in the table, but build casts it to float to match AddressCount. 2^32
    // is exact in both types.
    QTest::addColumn<double>("count");

    const QByteArray s24 = "255.255.255.0";
    const QByteArray sNet = "192.168.1.0";
    const QByteArray sBroadcast = "192.168.1.255";
    const QVariant vntHost = QByteArray("192.168.1.77");
    QTest::newRow("8 bits") << QVariant(QByteArray("10.1.2.3")) << QVariant(8)
                            << QByteArray("10.0.0.0") << QByteArray("255.0.0.0")
                            << QByteArray("10.255.255.255") << 16777216.0;
    QTest::newRow("24 bits, number")
        << vntHost << QVariant(24) << sNet << s24 << sBroadcast << 256.0;
    QTest::newRow("24 bits, text")
        << vntHost << QVariant(QByteArray("24")) << sNet << s24 << sBroadcast << 256.0;
    QTest::newRow("24 bits, unsigned number")
        << vntHost << QVariant(24ull) << sNet << s24 << sBroadcast << 256.0;
    // Bit counts given as text are read as numbers, so surrounding spaces, a plus sign or exponent
    // form such as 2.4e1 all give 24.
    QTest::newRow("bits as text with spaces and sign")
        << vntHost << QVariant(QByteArray(" +24 ")) << sNet << s24 << sBroadcast << 256.0;
    QTest::newRow("bits as text with fraction and exponent")
        << vntHost << QVariant(QByteArray("2.4e1")) << sNet << s24 << sBroadcast << 256.0;
    // Fractional bit counts round half to even: 24.5 goes down to 24 and 23.5 goes up to 24, so
    // both give a /24.
    QTest::newRow("bits 24.5 round to even")
        << vntHost << QVariant(24.5) << sNet << s24 << sBroadcast << 256.0;
    QTest::newRow("bits 23.5 round to even")
        << vntHost << QVariant(23.5) << sNet << s24 << sBroadcast << 256.0;
    // A dotted mask, whether as text or as an address object, gives the same result as the bit
    // count 24.
    QTest::newRow("mask as dotted text")
        << vntHost << QVariant(s24) << sNet << s24 << sBroadcast << 256.0;
    QTest::newRow("mask as address")
        << vntHost << Address("255.255.255.0") << sNet << s24 << sBroadcast << 256.0;
    QTest::newRow("base as address")
        << Address("192.168.1.77") << QVariant(24) << sNet << s24 << sBroadcast << 256.0;
    QTest::newRow("0 bits") << vntHost << QVariant(0) << QByteArray("0.0.0.0")
                            << QByteArray("0.0.0.0") << QByteArray("255.255.255.255")
                            << 4294967296.0;
    QTest::newRow("bits -0.4 round to 0")
        << vntHost << QVariant(-0.4) << QByteArray("0.0.0.0") << QByteArray("0.0.0.0")
        << QByteArray("255.255.255.255") << 4294967296.0;
    // 1e-400 underflows a double to zero, so it reads as 0 bits rather than failing.
    QTest::newRow("bits too small for a double, as text")
        << vntHost << QVariant(QByteArray("1e-400")) << QByteArray("0.0.0.0")
        << QByteArray("0.0.0.0") << QByteArray("255.255.255.255") << 4294967296.0;
    QTest::newRow("1 bit") << vntHost << QVariant(1) << QByteArray("128.0.0.0")
                           << QByteArray("128.0.0.0") << QByteArray("255.255.255.255")
                           << 2147483648.0;
    QTest::newRow("32 bits") << vntHost << QVariant(32) << QByteArray("192.168.1.77")
                             << QByteArray("255.255.255.255") << QByteArray("192.168.1.77") << 1.0;
    // 32.5 rounds to the even 32, not 33, so it stays valid; compare 32.6 in the failure table.
    QTest::newRow("bits 32.5 round to even 32")
        << vntHost << QVariant(32.5) << QByteArray("192.168.1.77") << QByteArray("255.255.255.255")
        << QByteArray("192.168.1.77") << 1.0;
    // The network is base AND mask, 10.20.0.7. The broadcast sets the eight zero mask bits of the
    // third octet, giving 10.20.255.7. The count is 2^8 = 256 for those eight zero bits.
    QTest::newRow("non-contiguous mask")
        << QVariant(QByteArray("10.20.0.7")) << QVariant(QByteArray("255.255.0.255"))
        << QByteArray("10.20.0.7") << QByteArray("255.255.0.255") << QByteArray("10.20.255.7")
        << 256.0;
}

void tst_NetquillSubnet::build() {
    QFETCH(QVariant, base);
    QFETCH(QVariant, mask);
    QFETCH(QByteArray, network);
    QFETCH(QByteArray, netmask);
    QFETCH(QByteArray, broadcast);
    QFETCH(double, count);

    const clsSubnet objSubnet = Subnet(base, mask);
    QCOMPARE(Text(objSubnet.NetworkIP()), network);
    QCOMPARE(Text(objSubnet.NetMaskIP()), netmask);
    QCOMPARE(Text(objSubnet.BroadcastIP()), broadcast);
    QCOMPARE(objSubnet.AddressCount(), static_cast<float>(count));
}

void tst_NetquillSubnet::buildFailsWithoutChange_data() {
    QTest::addColumn<QVariant>("base");
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<QByteArray>("description");

    const QVariant vntHost = QByteArray("192.168.1.77");
    const QByteArray sBadMask = "Invalid bitmask value";
    // Bit counts outside 0 to 32 fail with the same text, whatever form they arrive in.
    QTest::newRow("33 bits") << vntHost << QVariant(33) << sBadMask;
    QTest::newRow("300 bits") << vntHost << QVariant(300) << sBadMask;
    QTest::newRow("-1 bits") << vntHost << QVariant(-1) << sBadMask;
    QTest::newRow("33 bits as text") << vntHost << QVariant(QByteArray("33")) << sBadMask;
    // Rounding happens before the range check: 32.6 becomes 33 and 255.5 becomes 256, and neither
    // wraps to a smaller value.
    QTest::newRow("32.6 bits round to 33") << vntHost << QVariant(32.6) << sBadMask;
    QTest::newRow("255.5 bits round past a byte") << vntHost << QVariant(255.5) << sBadMask;
    // 1e999 overflows a double and is reported as a bad bitmask, not as unreadable text.
    QTest::newRow("bits beyond a double, as text")
        << vntHost << QVariant(QByteArray("1e999")) << sBadMask;
    // Text that is not a four-part decimal address fails to parse and is echoed after
    // CouldNotBuild in upper case. Empty text leaves nothing after the prefix.
    QTest::newRow("mask text not an address")
        << vntHost << QVariant(QByteArray("abc")) << CouldNotBuild + "ABC";
    QTest::newRow("mask text with three parts")
        << vntHost << QVariant(QByteArray("255.255.0")) << CouldNotBuild + "255.255.0";
    QTest::newRow("empty mask text") << vntHost << QVariant(QByteArray()) << CouldNotBuild;
    QTest::newRow("base does not read")
        << QVariant(QByteArray("10.0.0")) << QVariant(8) << CouldNotBuild + "10.0.0";
    // Parts are read as decimal only, so the hex form c0.a8.1.5 fails as text.
    QTest::newRow("base is read as decimal only")
        << QVariant(QByteArray("c0.a8.1.5")) << QVariant(8) << CouldNotBuild + "C0.A8.1.5";
    // A numeric base is not taken as an address value. It is turned into text first (24, 1.5 or
    // 1E+20), and that text fails to parse.
    QTest::newRow("base as a number is read as its text")
        << QVariant(24) << QVariant(8) << CouldNotBuild + "24";
    QTest::newRow("base as a fraction") << QVariant(1.5) << QVariant(8) << CouldNotBuild + "1.5";
    QTest::newRow("base as a large number")
        << QVariant(1e20) << QVariant(8) << CouldNotBuild + "1E+20";
}

void tst_NetquillSubnet::buildFailsWithoutChange() {
    QFETCH(QVariant, base);
    QFETCH(QVariant, mask);
    QFETCH(QByteArray, description);

    clsSubnet objSubnet;
    objSubnet.Build("10.1.2.3", 8);
    // Failure runs the lambda and captures the error it raises; code, source and text must all
    // match.
    QCOMPARE(Failure([&] { objSubnet.Build(Arg(base), Arg(mask)); }),
             Error(0x80040064, "Netquill", description));
    QCOMPARE(Text(objSubnet.NetworkIP()), QByteArray("10.0.0.0"));
    QCOMPARE(Text(objSubnet.NetMaskIP()), QByteArray("255.0.0.0"));
}

void tst_NetquillSubnet::describe_data() {
    QTest::addColumn<QVariant>("base");
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("new subnet") << QVariant() << QVariant()
                                << QByteArray("4.294967E+09 addresses between 0.0.0.0 and "
                                              "255.255.255.255");
    QTest::newRow("24 bits") << QVariant(QByteArray("192.168.1.77")) << QVariant(24)
                             << QByteArray("256 addresses between 192.168.1.0 and 192.168.1.255");
    // Counts print in full up to seven digits, as in 8388608 for 9 bits. Larger counts use seven
    // significant digits and an exponent, so 16777216 prints as 1.677722E+07.
    QTest::newRow("9 bits, seven digits in full")
        << QVariant(QByteArray("10.1.2.3")) << QVariant(9)
        << QByteArray("8388608 addresses between 10.0.0.0 and 10.127.255.255");
    QTest::newRow("8 bits, exponent form") << QVariant(QByteArray("10.1.2.3")) << QVariant(8)
                                           << QByteArray("1.677722E+07 addresses between "
                                                         "10.0.0.0 and 10.255.255.255");
    QTest::newRow("2 bits") << QVariant(QByteArray("200.1.2.3")) << QVariant(2)
                            << QByteArray("1.073742E+09 addresses between 192.0.0.0 and "
                                          "255.255.255.255");
    // The word stays "addresses" for a count of 1.
    QTest::newRow("32 bits") << QVariant(QByteArray("1.2.3.4")) << QVariant(32)
                             << QByteArray("1 addresses between 1.2.3.4 and 1.2.3.4");
}

void tst_NetquillSubnet::describe() {
    QFETCH(QVariant, base);
    QFETCH(QVariant, mask);
    QFETCH(QByteArray, expected);

    // An empty base cell means Build is never called, so the default object is described as
    // constructed.
    const clsSubnet objSubnet = base.isValid() ? Subnet(base, mask) : clsSubnet();
    QCOMPARE(Text(objSubnet), expected);
}

void tst_NetquillSubnet::getAddress_data() {
    QTest::addColumn<QVariant>("base");
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("expected");

    const QVariant vntHost = QByteArray("192.168.1.77");
    const QVariant vntZero = QByteArray("0.0.0.0");
    QTest::newRow("first is the network")
        << vntHost << QVariant(24) << 1 << QByteArray("192.168.1.0");
    QTest::newRow("n-th is network plus n - 1")
        << vntHost << QVariant(24) << 78 << QByteArray("192.168.1.77");
    QTest::newRow("last is the broadcast")
        << vntHost << QVariant(24) << 256 << QByteArray("192.168.1.255");
    QTest::newRow("32 bits, the only one")
        << vntHost << QVariant(32) << 1 << QByteArray("192.168.1.77");
    QTest::newRow("0 bits, first") << vntZero << QVariant(0) << 1 << QByteArray("0.0.0.0");
    // With 0 bits the offset is the whole address: 16909061 - 1 = 1*2^24 + 2*2^16 + 3*2^8 + 4,
    // which gives 1.2.3.4. The int maximum 2147483647 gives 127.255.255.254.
    QTest::newRow("0 bits, 16909061")
        << vntZero << QVariant(0) << 16909061 << QByteArray("1.2.3.4");
    QTest::newRow("0 bits, largest number")
        << vntZero << QVariant(0) << 2147483647 << QByteArray("127.255.255.254");
    const QVariant vntSparseBase = QByteArray("10.20.0.7");
    const QVariant vntSparseMask = QByteArray("255.255.0.255");
    // On a non-contiguous mask the offset fills the zero mask bits from the lowest up. Number 2
    // (offset 1) sets the lowest bit of the third octet, giving 10.20.1.7.
    QTest::newRow("non-contiguous, second")
        << vntSparseBase << vntSparseMask << 2 << QByteArray("10.20.1.7");
    QTest::newRow("non-contiguous, last")
        << vntSparseBase << vntSparseMask << 256 << QByteArray("10.20.255.7");
    // Mask octet 170 is 10101010, so its zero bits are bits 0, 2, 4 and 6. Number 16 is offset 15
    // = 1111, spread onto those bits as 01010101 = 85.
    QTest::newRow("non-contiguous, host bits spread over gaps")
        << QVariant(QByteArray("0.0.0.0")) << QVariant(QByteArray("255.255.255.170")) << 16
        << QByteArray("0.0.0.85");
}

void tst_NetquillSubnet::getAddress() {
    QFETCH(QVariant, base);
    QFETCH(QVariant, mask);
    QFETCH(int, number);
    QFETCH(QByteArray, expected);

    QCOMPARE(Text(Subnet(base, mask).GetAddress(number)), expected);
}

void tst_NetquillSubnet::getAddressOutOfRange_data() {
    QTest::addColumn<QVariant>("mask");
    QTest::addColumn<int>("number");

    // Valid numbers run from 1 to the address count. Anything outside that range, including 0,
    // negatives and the int minimum, fails with one message.
    QTest::newRow("32 bits, second") << QVariant(32) << 2;
    QTest::newRow("24 bits, 0") << QVariant(24) << 0;
    QTest::newRow("24 bits, -1") << QVariant(24) << -1;
    QTest::newRow("24 bits, one past the broadcast") << QVariant(24) << 257;
    QTest::newRow("8 bits, one past the broadcast") << QVariant(8) << 16777217;
    QTest::newRow("0 bits, most negative") << QVariant(0) << std::numeric_limits<int>::min();
}

void tst_NetquillSubnet::getAddressOutOfRange() {
    QFETCH(QVariant, mask);
    QFETCH(int, number);

    // The base only sets the network; each row's mask gives a count that its number falls outside.
    const clsSubnet objSubnet = Subnet(QByteArray("10.1.2.3"), mask);
    QCOMPARE(Failure([&] { objSubnet.GetAddress(number); }),
             Error(0x80040064, "Netquill", "Invalid address requested"));
}

// Changing the returned network, mask and first address must leave the subnet's description as it
// was, so each accessor must hand out an object independent of the subnet.
void tst_NetquillSubnet::returnedAddressesAreCopies() {
    clsSubnet objSubnet;
    objSubnet.Build("192.168.1.77", 24);
    const QByteArray sBefore = Text(objSubnet);

    clsIP objNetwork = objSubnet.NetworkIP();
    clsIP objMask = objSubnet.NetMaskIP();
    clsIP objFirst = objSubnet.GetAddress(1);
    objNetwork.SetOctet(1, 1);
    objMask.SetOctet(4, 255);
    objFirst.Add(1);

    QCOMPARE(Text(objSubnet), sBefore);
}

// Instance returns a reference. BuildSubnet takes the base as an address or as text, and the mask
// as dotted text or as a bit count in text or number form. It fails like Build on 33 bits.
void tst_NetquillSubnet::helperBuildsSubnets() {
    clsHelper& objHelper = clsHelper::Instance();
    const clsIP objBase = IP("10.1.2.3");

    QCOMPARE(Text(objHelper.BuildSubnet(objBase, "255.255.0.0")),
             QByteArray("65536 addresses between 10.1.0.0 and 10.1.255.255"));
    QCOMPARE(Text(objHelper.BuildSubnet("10.1.2.3", "24")),
             QByteArray("256 addresses between 10.1.2.0 and 10.1.2.255"));
    QCOMPARE(Failure([&] { objHelper.BuildSubnet(objBase, 33); }),
             Error(0x80040064, "Netquill", "Invalid bitmask value"));
}

// Creates no application object; the tests run directly.
QTEST_APPLESS_MAIN(tst_NetquillSubnet)
#include "tst_netquill_subnet.moc"
