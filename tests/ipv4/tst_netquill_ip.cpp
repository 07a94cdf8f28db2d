/*
 * Tests netquill's clsIP and its clsHelper singleton. The cases cover parsing dotted text in bases
 * 2 to 36, describing an address in a base with optional padding, adding offsets, bit and octet
 * access, address classes, private ranges, bitwise calculations and unsigned comparisons. Failure
 * catches each IPError and turns it into one line of number, source and description, so each
 * failing row compares against a single Error string. Most failing cases also check that the
 * address still reads as before, since a failed call must leave it unchanged.
 */
#include "NetquillTestSupport.h"

#include <netquill/clsHelper.h>
#include <netquill/clsIP.h>

#include <QtTest>

#include <limits>

using namespace netquill;
using namespace NetquillTest;

namespace {

// Shorthand for the shared clsHelper instance used by every helper call below.
clsHelper& Helper() {
    return clsHelper::Instance();
}

// Every BuildFromString failure is reported under this source and number 0x80040000, whether it
// comes from part count, a symbol, overflow or the base.
const QByteArray BuildSource = "clsIP.BuildFromString()";
// Range and part-count failures append the trimmed, upper-cased input to this prefix.
const QByteArray CouldNotBuild = "Could not build an IP address from the string ";
// The same message refuses a bad base both when building and when describing.
const QByteArray InvalidBase = "Invalid base specified - must be between 2 and 36";

} // namespace

class tst_NetquillIP : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildFromString_data();
    void buildFromString();
    void buildFromStringFailsWithoutChange_data();
    void buildFromStringFailsWithoutChange();
    void errorTextIsItsDescription();
    void describe_data();
    void describe();
    void describeFails_data();
    void describeFails();
    void add_data();
    void add();
    void addOutOfRangeFailsWithoutChange_data();
    void addOutOfRangeFailsWithoutChange();
    void getBit_data();
    void getBit();
    void getBitOutOfRange_data();
    void getBitOutOfRange();
    void getOctet_data();
    void getOctet();
    void setOctet_data();
    void setOctet();
    void octetOutOfRange_data();
    void octetOutOfRange();
    void addressClass_data();
    void addressClass();
    void isPrivate_data();
    void isPrivate();
    void describeAddressClass_data();
    void describeAddressClass();
    void calculate_data();
    void calculate();
    void calculateUnknownType_data();
    void calculateUnknownType();
    void compare_data();
    void compare();
    void compareUnknownType_data();
    void compareUnknownType();
    void buildIPPassesFailureUnchanged();
    void copiesAreIndependent();
};

// Spaces around the text are trimmed and leading zeros are allowed, as 0FF in hex and the long
// binary 1 show. In hex an empty part reads as 0.
void tst_NetquillIP::buildFromString_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("base");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("spaces around") << QByteArray(" 10.0.0.1 ") << 10 << QByteArray("10.0.0.1");
    QTest::newRow("leading zeros") << QByteArray("010.000.000.001") << 10 << QByteArray("10.0.0.1");
    QTest::newRow("lowest") << QByteArray("0.0.0.0") << 10 << QByteArray("0.0.0.0");
    QTest::newRow("highest") << QByteArray("255.255.255.255") << 10
                             << QByteArray("255.255.255.255");
    // In hex, c0 = 12*16 = 192 and a8 = 10*16 + 8 = 168; lower-case digits are accepted.
    QTest::newRow("hex, lower case") << QByteArray("c0.a8.1.5") << 16 << QByteArray("192.168.1.5");
    QTest::newRow("hex, empty part is 0") << QByteArray("C0..1.2") << 16 << QByteArray("192.0.1.2");
    QTest::newRow("hex, three digits") << QByteArray("0FF.0.0.1") << 16 << QByteArray("255.0.0.1");
    QTest::newRow("binary") << QByteArray("11000000.10101000.1.101") << 2
                            << QByteArray("192.168.1.5");
    QTest::newRow("binary, many leading zeros")
        << QByteArray("00000000000000000000000000000000000000000000000000001.0.0.0") << 2
        << QByteArray("1.0.0.0");
    // In octal, 300 = 3*64 = 192 and 250 = 2*64 + 5*8 = 168.
    QTest::newRow("octal") << QByteArray("300.250.1.5") << 8 << QByteArray("192.168.1.5");
    // In base 36, 5c = 5*36 + 12 = 192 and 4o = 4*36 + 24 = 168.
    QTest::newRow("base 36") << QByteArray("5c.4o.1.5") << 36 << QByteArray("192.168.1.5");
}

void tst_NetquillIP::buildFromString() {
    QFETCH(QByteArray, text);
    QFETCH(int, base);
    QFETCH(QByteArray, expected);

    clsIP objIP;
    // The base travels as a plain int, cast to udtOctetFormat.
    objIP.BuildFromString(text.toStdString(), static_cast<udtOctetFormat>(base));
    QCOMPARE(Text(objIP), expected);
}

void tst_NetquillIP::buildFromStringFailsWithoutChange_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("base");
    QTest::addColumn<QByteArray>("description");

    QTest::newRow("three parts") << QByteArray("10.0.0") << 10 << CouldNotBuild + "10.0.0";
    QTest::newRow("five parts") << QByteArray("10.0.0.1.5") << 10 << CouldNotBuild + "10.0.0.1.5";
    QTest::newRow("octet 256") << QByteArray("10.0.0.256") << 10 << CouldNotBuild + "10.0.0.256";
    QTest::newRow("negative octet") << QByteArray("10.0.0.-1") << 10 << CouldNotBuild + "10.0.0.-1";
    // In decimal a four-digit part fails even though its value is 10, while 010 is accepted.
    QTest::newRow("four digits") << QByteArray("0010.0.0.1") << 10 << CouldNotBuild + "0010.0.0.1";
    // An empty part fails in decimal but reads as 0 in hex, as the passing hex row shows.
    QTest::newRow("decimal, empty part")
        << QByteArray("10..0.1") << 10 << CouldNotBuild + "10..0.1";
    // All-space text trims to nothing, so the prefix alone is the description.
    QTest::newRow("empty text") << QByteArray("   ") << 10 << CouldNotBuild;
    QTest::newRow("space inside") << QByteArray("10.0. 0.1") << 10 << CouldNotBuild + "10.0. 0.1";
    // Only spaces are trimmed; a leading tab stays and is named in the description.
    QTest::newRow("tab is not trimmed")
        << QByteArray("\t10.0.0.1") << 10 << CouldNotBuild + "\t10.0.0.1";
    QTest::newRow("named after the upper-cased text")
        << QByteArray(" ten.0.0.1 ") << 10 << CouldNotBuild + "TEN.0.0.1";
    // The explicit length keeps the NUL inside the text, and the description must carry it through
    // unchanged.
    QTest::newRow("embedded NUL kept in the text")
        << QByteArray("10.0\0.0.1", 9) << 10 << CouldNotBuild + QByteArray("10.0\0.0.1", 9);
    // A digit must be below the base even when it is a valid symbol, while a symbol with no digit
    // value at all gets a different message.
    QTest::newRow("hex, symbol not below the base")
        << QByteArray("C0.A8.1.G5") << 16
        << QByteArray("The symbol 'G' is invalid in a base 16 number");
    QTest::newRow("binary, decimal digit") << QByteArray("2.0.0.0") << 2
                                           << QByteArray("The symbol '2' is invalid in a base 2 "
                                                         "number");
    QTest::newRow("hex, symbol without a value")
        << QByteArray("C0.A8.1.-5") << 16
        << QByteArray("Unable to translate the symbol '-' to a numeric value");
    // Range failures name each part in decimal: binary 100000000 is 256.
    QTest::newRow("binary 256, named in decimal")
        << QByteArray("100000000.0.0.0") << 2 << CouldNotBuild + "256.0.0.0";
    // 7FFFFFFF reads as 2147483647 and fails only for being out of range. 80000000, one more,
    // reports Overflow instead.
    QTest::newRow("hex, largest 32-bit value")
        << QByteArray("7FFFFFFF.0.0.0") << 16 << CouldNotBuild + "2147483647.0.0.0";
    QTest::newRow("hex, beyond 32 bits")
        << QByteArray("80000000.0.0.0") << 16 << QByteArray("Overflow");
    // Overflow, not the bad symbol G, is what this text reports.
    QTest::newRow("overflow comes before a later bad symbol")
        << QByteArray("8000000G.0.0.0") << 16 << QByteArray("Overflow");
    // Bases outside 2 to 36 are refused, negative ones included.
    QTest::newRow("base 37") << QByteArray("1.2.3.4") << 37 << InvalidBase;
    QTest::newRow("base 1") << QByteArray("1.2.3.4") << 1 << InvalidBase;
    QTest::newRow("base -16") << QByteArray("1.2.3.4") << -16 << InvalidBase;
    // Base 0 would be refused too, but the three parts fail first.
    QTest::newRow("part count is checked before the base")
        << QByteArray("1.2.3") << 0 << CouldNotBuild + "1.2.3";
}

// Every row must fail under BuildSource with number 0x80040000 and leave the address reading
// 1.2.3.4.
void tst_NetquillIP::buildFromStringFailsWithoutChange() {
    QFETCH(QByteArray, text);
    QFETCH(int, base);
    QFETCH(QByteArray, description);

    clsIP objIP = IP("1.2.3.4");
    QCOMPARE(Failure([&] {
                 objIP.BuildFromString(text.toStdString(), static_cast<udtOctetFormat>(base));
             }),
             Error(0x80040000, BuildSource, description));
    QCOMPARE(Text(objIP), QByteArray("1.2.3.4"));
}

// what() returns the same text as description() for this error.
void tst_NetquillIP::errorTextIsItsDescription() {
    try {
        IP("10.0.0");
        QFAIL("no error");
    } catch (const IPError& objError) {
        const QByteArray sExpected = "Could not build an IP address from the string 10.0.0";
        QCOMPARE(QByteArray(objError.what()), sExpected);
        QCOMPARE(QByteArray::fromStdString(objError.description()), sExpected);
    }
}

// Padding widens each part to the digits 255 needs in that base: 3 in decimal and octal (377), 2
// in hex (FF) and base 36 (7*36 + 3), and 8 in binary. Letters come out upper case.
void tst_NetquillIP::describe_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray sIP = "192.168.1.5";
    QTest::newRow("decimal") << sIP << 10 << false << QByteArray("192.168.1.5");
    QTest::newRow("decimal, padded") << sIP << 10 << true << QByteArray("192.168.001.005");
    QTest::newRow("hex") << sIP << 16 << false << QByteArray("C0.A8.1.5");
    QTest::newRow("hex, padded") << sIP << 16 << true << QByteArray("C0.A8.01.05");
    QTest::newRow("binary") << sIP << 2 << false << QByteArray("11000000.10101000.1.101");
    QTest::newRow("binary, padded")
        << sIP << 2 << true << QByteArray("11000000.10101000.00000001.00000101");
    QTest::newRow("octal, padded") << sIP << 8 << true << QByteArray("300.250.001.005");
    QTest::newRow("base 36, padded") << sIP << 36 << true << QByteArray("5C.4O.01.05");
    QTest::newRow("zero, decimal, padded")
        << QByteArray("0.0.0.0") << 10 << true << QByteArray("000.000.000.000");
    // Unpadded zero prints as a single 0 in each part, whatever the base.
    QTest::newRow("zero, hex") << QByteArray("0.0.0.0") << 16 << false << QByteArray("0.0.0.0");
    QTest::newRow("highest, binary, padded") << QByteArray("255.255.255.255") << 2 << true
                                             << QByteArray("11111111.11111111.11111111.11111111");
}

void tst_NetquillIP::describe() {
    QFETCH(QByteArray, address);
    QFETCH(int, base);
    QFETCH(bool, pad);
    QFETCH(QByteArray, expected);

    QCOMPARE(Text(IP(address), static_cast<udtOctetFormat>(base), pad), expected);
}

// Unpadded bad bases fail in the base conversion with the shared message. Padded bases 0, 1 and -1
// fail earlier, with Overflow under number 6 while the padding width is found. Base -16 gets past
// that search and is then refused as a base.
void tst_NetquillIP::describeFails_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QByteArray>("error");

    const QByteArray sBadBase = Error(0x80040000, "modIPMain.BaseConv()", InvalidBase);
    const QByteArray sOverflow = Error(6, "Netquill", "Overflow");
    QTest::newRow("base 37") << 37 << false << sBadBase;
    QTest::newRow("base 1") << 1 << false << sBadBase;
    QTest::newRow("base 0, padded: width search overflows") << 0 << true << sOverflow;
    QTest::newRow("base 1, padded: width search overflows") << 1 << true << sOverflow;
    QTest::newRow("base -1, padded: width search overflows") << -1 << true << sOverflow;
    QTest::newRow("base -16, padded: width found, base refused") << -16 << true << sBadBase;
}

void tst_NetquillIP::describeFails() {
    QFETCH(int, base);
    QFETCH(bool, pad);
    QFETCH(QByteArray, error);

    const clsIP objIP = IP("192.168.1.5");
    QCOMPARE(Failure([&] { objIP.Describe(static_cast<udtOctetFormat>(base), pad); }), error);
}

void tst_NetquillIP::add_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("expected");

    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    QTest::newRow("carries into the next octet")
        << QByteArray("10.0.0.255") << 1 << QByteArray("10.0.1.0");
    QTest::newRow("negative subtracts") << QByteArray("10.0.1.0") << -1 << QByteArray("10.0.0.255");
    QTest::newRow("up to the highest")
        << QByteArray("255.255.255.254") << 1 << QByteArray("255.255.255.255");
    QTest::newRow("largest step") << QByteArray("0.0.0.0") << Max << QByteArray("127.255.255.255");
    QTest::newRow("most negative step")
        << QByteArray("255.255.255.255") << Min << QByteArray("127.255.255.255");
}

void tst_NetquillIP::add() {
    QFETCH(QByteArray, address);
    QFETCH(int, number);
    QFETCH(QByteArray, expected);

    clsIP objIP = IP(address);
    objIP.Add(number);
    QCOMPARE(Text(objIP), expected);
}

// A sum outside 0 to 4294967295 throws with the sum in decimal, e.g. 4294967295 + 1 = 4294967296.
// The error's source is clsIP.Let IPNumber() even though Add was called, and the address keeps its
// value.
void tst_NetquillIP::addOutOfRangeFailsWithoutChange_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("description");

    QTest::newRow("below 0.0.0.0")
        << QByteArray("0.0.0.0") << -1 << QByteArray("Invalid IPNumber passed in:-1");
    QTest::newRow("above 255.255.255.255") << QByteArray("255.255.255.255") << 1
                                           << QByteArray("Invalid IPNumber passed in:4294967296");
    QTest::newRow("far below") << QByteArray("0.0.0.0") << std::numeric_limits<int>::min()
                               << QByteArray("Invalid IPNumber passed in:-2147483648");
}

void tst_NetquillIP::addOutOfRangeFailsWithoutChange() {
    QFETCH(QByteArray, address);
    QFETCH(int, number);
    QFETCH(QByteArray, description);

    clsIP objIP = IP(address);
    QCOMPARE(Failure([&] { objIP.Add(number); }),
             Error(0x80040066, "clsIP.Let IPNumber()", description));
    QCOMPARE(Text(objIP), address);
}

void tst_NetquillIP::getBit_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("expected");

    QTest::newRow("bit 0 is the low bit of octet 4") << QByteArray("0.0.0.1") << 0 << true;
    QTest::newRow("bit 31 is the high bit of octet 1") << QByteArray("128.0.0.0") << 31 << true;
    QTest::newRow("bit 8 is the low bit of octet 3") << QByteArray("0.0.1.0") << 8 << true;
    QTest::newRow("clear bit") << QByteArray("255.255.255.254") << 0 << false;
    QTest::newRow("bit 7 of octet 4") << QByteArray("0.0.1.127") << 7 << false;
}

void tst_NetquillIP::getBit() {
    QFETCH(QByteArray, address);
    QFETCH(int, bit);
    QFETCH(bool, expected);

    QCOMPARE(IP(address).GetBit(static_cast<std::int16_t>(bit)), expected);
}

// Only bits 0 to 31 are valid; 32, -1 and the int16 minimum all throw the same error.
void tst_NetquillIP::getBitOutOfRange_data() {
    QTest::addColumn<int>("bit");

    QTest::newRow("32") << 32;
    QTest::newRow("-1") << -1;
    QTest::newRow("most negative") << -32768;
}

void tst_NetquillIP::getBitOutOfRange() {
    QFETCH(int, bit);

    const clsIP objIP = IP("255.255.255.255");
    QCOMPARE(Failure([&] { objIP.GetBit(static_cast<std::int16_t>(bit)); }),
             Error(0x80040064, "Netquill", "Invalid bit requested"));
}

// Octets are numbered 1 to 4 from the left.
void tst_NetquillIP::getOctet_data() {
    QTest::addColumn<int>("octet");
    QTest::addColumn<int>("expected");

    QTest::newRow("1 is the left-hand number") << 1 << 192;
    QTest::newRow("2") << 2 << 168;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("4 is the right-hand number") << 4 << 5;
}

void tst_NetquillIP::getOctet() {
    QFETCH(int, octet);
    QFETCH(int, expected);

    QCOMPARE(int{IP("192.168.1.5").GetOctet(static_cast<std::int16_t>(octet))}, expected);
}

void tst_NetquillIP::setOctet_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("octet");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("first") << QByteArray("10.1.2.3") << 1 << 192 << QByteArray("192.1.2.3");
    QTest::newRow("second to 0") << QByteArray("10.1.2.3") << 2 << 0 << QByteArray("10.0.2.3");
    QTest::newRow("last to 255") << QByteArray("10.1.2.3") << 4 << 255 << QByteArray("10.1.2.255");
    QTest::newRow("clear the top octet")
        << QByteArray("255.255.255.255") << 1 << 0 << QByteArray("0.255.255.255");
}

void tst_NetquillIP::setOctet() {
    QFETCH(QByteArray, address);
    QFETCH(int, octet);
    QFETCH(int, value);
    QFETCH(QByteArray, expected);

    clsIP objIP = IP(address);
    objIP.SetOctet(static_cast<std::int16_t>(octet), static_cast<std::uint8_t>(value));
    QCOMPARE(Text(objIP), expected);
}

// Octet numbers outside 1 to 4 fail with the number in the message, under whichever of GetOctet or
// SetOctet was called.
void tst_NetquillIP::octetOutOfRange_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<int>("octet");
    QTest::addColumn<QByteArray>("error");

    QTest::newRow("get 0") << false << 0
                           << Error(0x80040065, "clsIP.GetOctet()", "Invalid octet requested:0");
    QTest::newRow("get 5") << false << 5
                           << Error(0x80040065, "clsIP.GetOctet()", "Invalid octet requested:5");
    QTest::newRow("get -1") << false << -1
                            << Error(0x80040065, "clsIP.GetOctet()", "Invalid octet requested:-1");
    QTest::newRow("set 0") << true << 0
                           << Error(0x80040065, "clsIP.SetOctet()", "Invalid octet requested:0");
    QTest::newRow("set 5") << true << 5
                           << Error(0x80040065, "clsIP.SetOctet()", "Invalid octet requested:5");
}

void tst_NetquillIP::octetOutOfRange() {
    QFETCH(bool, set);
    QFETCH(int, octet);
    QFETCH(QByteArray, error);

    clsIP objIP = IP("10.1.2.3");
    const auto nOctet = static_cast<std::int16_t>(octet);
    QCOMPARE(Failure([&] {
                 if (set)
                     objIP.SetOctet(nOctet, 9);
                 else
                     objIP.GetOctet(nOctet);
             }),
             error);
    // A failed SetOctet leaves the address as it was.
    QCOMPARE(Text(objIP), QByteArray("10.1.2.3"));
}

void tst_NetquillIP::addressClass_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("expected");

    QTest::newRow("lowest of class A") << QByteArray("1.0.0.0") << int{ClassA};
    QTest::newRow("highest of class A") << QByteArray("126.255.255.255") << int{ClassA};
    QTest::newRow("private keeps its class") << QByteArray("10.1.2.3") << int{ClassA};
    QTest::newRow("loopback") << QByteArray("127.0.0.1") << int{LocalHost};
    QTest::newRow("lowest of class B") << QByteArray("128.0.0.0") << int{ClassB};
    QTest::newRow("highest of class B") << QByteArray("191.255.255.255") << int{ClassB};
    QTest::newRow("lowest of class C") << QByteArray("192.0.0.0") << int{ClassC};
    QTest::newRow("highest of class C") << QByteArray("223.255.255.255") << int{ClassC};
    QTest::newRow("lowest reserved") << QByteArray("224.0.0.0") << int{Reserved};
    QTest::newRow("highest reserved") << QByteArray("255.255.255.255") << int{Reserved};
    QTest::newRow("zero network") << QByteArray("0.1.2.3") << int{Invalid};
    QTest::newRow("zero") << QByteArray("0.0.0.0") << int{Invalid};
}

void tst_NetquillIP::addressClass() {
    QFETCH(QByteArray, address);
    QFETCH(int, expected);

    QCOMPARE(int{IP(address).AddressClass()}, expected);
}

// Each private range is checked at its first and last address and at one address on either side.
void tst_NetquillIP::isPrivate_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("expected");

    QTest::newRow("10/8 low") << QByteArray("10.0.0.0") << true;
    QTest::newRow("10/8 high") << QByteArray("10.255.255.255") << true;
    QTest::newRow("below 10/8") << QByteArray("9.255.255.255") << false;
    QTest::newRow("above 10/8") << QByteArray("11.0.0.0") << false;
    QTest::newRow("172.16/12 low") << QByteArray("172.16.0.0") << true;
    QTest::newRow("172.16/12 high") << QByteArray("172.31.255.255") << true;
    QTest::newRow("below 172.16/12") << QByteArray("172.15.255.255") << false;
    QTest::newRow("above 172.16/12") << QByteArray("172.32.0.0") << false;
    QTest::newRow("192.168/16 low") << QByteArray("192.168.0.0") << true;
    QTest::newRow("192.168/16 high") << QByteArray("192.168.255.255") << true;
    QTest::newRow("below 192.168/16") << QByteArray("192.167.255.255") << false;
    QTest::newRow("above 192.168/16") << QByteArray("192.169.0.0") << false;
}

void tst_NetquillIP::isPrivate() {
    QFETCH(QByteArray, address);
    QFETCH(bool, expected);

    QCOMPARE(IP(address).IsPrivate(), expected);
}

// Values outside the enum, such as 0 and 7, give an empty description rather than an error.
void tst_NetquillIP::describeAddressClass_data() {
    QTest::addColumn<int>("addressClass");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("ClassA") << int{ClassA} << QByteArray("Class A Network");
    QTest::newRow("ClassB") << int{ClassB} << QByteArray("Class B Network");
    QTest::newRow("ClassC") << int{ClassC} << QByteArray("Class C Network");
    QTest::newRow("LocalHost") << int{LocalHost} << QByteArray("Local Machine");
    QTest::newRow("Reserved") << int{Reserved} << QByteArray("Reserved");
    QTest::newRow("Invalid") << int{Invalid} << QByteArray("Invalid");
    QTest::newRow("0") << 0 << QByteArray();
    QTest::newRow("7") << 7 << QByteArray();
}

void tst_NetquillIP::describeAddressClass() {
    QFETCH(int, addressClass);
    QFETCH(QByteArray, expected);

    QCOMPARE(QByteArray::fromStdString(
                 Helper().DescribeAddressClass(static_cast<typClass>(addressClass))),
             expected);
}

void tst_NetquillIP::calculate_data() {
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<int>("calculation");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray sHost = "192.168.1.77";
    const QByteArray sMask = "255.255.255.0";
    QTest::newRow("AND") << sHost << int{LogicalAND} << sMask << QByteArray("192.168.1.0");
    QTest::newRow("NAND is a AND NOT b")
        << sHost << int{LogicalNAND} << sMask << QByteArray("0.0.0.77");
    QTest::newRow("or") << sHost << int{Logicalor} << sMask << QByteArray("255.255.255.77");
    QTest::newRow("NOR is a OR NOT b")
        << sHost << int{LogicalNOR} << sMask << QByteArray("192.168.1.255");
    QTest::newRow("NOR of network and mask is the broadcast")
        << QByteArray("192.168.1.0") << int{LogicalNOR} << sMask << QByteArray("192.168.1.255");
    QTest::newRow("XOR") << sHost << int{LogicalXOR} << sMask << QByteArray("63.87.254.77");
    QTest::newRow("NXOR") << sHost << int{LogicalNXOR} << sMask << QByteArray("192.168.1.178");
}

void tst_NetquillIP::calculate() {
    QFETCH(QByteArray, left);
    QFETCH(int, calculation);
    QFETCH(QByteArray, right);
    QFETCH(QByteArray, expected);

    const clsIP objLeft = IP(left);
    const clsIP objRight = IP(right);
    QCOMPARE(Text(Helper().Calculate(objLeft, static_cast<typCalc>(calculation), objRight)),
             expected);
    // Calculate returns a new address and leaves both operands unchanged.
    QCOMPARE(Text(objLeft), left);
    QCOMPARE(Text(objRight), right);
}

// Calculation codes outside the enum, including 0 and -1, throw.
void tst_NetquillIP::calculateUnknownType_data() {
    QTest::addColumn<int>("calculation");

    QTest::newRow("0") << 0;
    QTest::newRow("7") << 7;
    QTest::newRow("-1") << -1;
}

void tst_NetquillIP::calculateUnknownType() {
    QFETCH(int, calculation);

    const clsIP objIP = IP("1.2.3.4");
    QCOMPARE(Failure([&] { Helper().Calculate(objIP, static_cast<typCalc>(calculation), objIP); }),
             Error(0x80040064, "Netquill", "Unrecognised calculation requested"));
}

void tst_NetquillIP::compare_data() {
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<int>("comparison");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<bool>("expected");

    const QByteArray sLow = "100.0.0.0";
    const QByteArray sHigh = "200.0.0.0";
    QTest::newRow("greater, compared unsigned") << sHigh << int{GreaterThan} << sLow << true;
    QTest::newRow("not greater") << sLow << int{GreaterThan} << sHigh << false;
    QTest::newRow("highest greater than zero")
        << QByteArray("255.255.255.255") << int{GreaterThan} << QByteArray("0.0.0.0") << true;
    QTest::newRow("equal") << sLow << int{Equal} << sLow << true;
    QTest::newRow("not equal") << sLow << int{Equal} << sHigh << false;
    QTest::newRow("NotEqual") << sLow << int{NotEqual} << sHigh << true;
    QTest::newRow("NotEqual of equals") << sLow << int{NotEqual} << sLow << false;
    QTest::newRow("greater or equal, equal") << sLow << int{GreaterThanOrEqual} << sLow << true;
    QTest::newRow("greater or equal, less") << sLow << int{GreaterThanOrEqual} << sHigh << false;
    QTest::newRow("less") << sLow << int{LessThan} << sHigh << true;
    QTest::newRow("less, equal") << sLow << int{LessThan} << sLow << false;
    QTest::newRow("less or equal, equal") << sLow << int{LessThanOrEqual} << sLow << true;
    QTest::newRow("less or equal, greater") << sHigh << int{LessThanOrEqual} << sLow << false;
    QTest::newRow("last octet decides")
        << QByteArray("10.0.0.2") << int{LessThan} << QByteArray("10.0.0.10") << true;
}

void tst_NetquillIP::compare() {
    QFETCH(QByteArray, left);
    QFETCH(int, comparison);
    QFETCH(QByteArray, right);
    QFETCH(bool, expected);

    QCOMPARE(Helper().Compare(IP(left), static_cast<typCompare>(comparison), IP(right)), expected);
}

void tst_NetquillIP::compareUnknownType_data() {
    QTest::addColumn<int>("comparison");

    QTest::newRow("0") << 0;
    QTest::newRow("7") << 7;
}

void tst_NetquillIP::compareUnknownType() {
    QFETCH(int, comparison);

    const clsIP objIP = IP("1.2.3.4");
    QCOMPARE(Failure([&] { Helper().Compare(objIP, static_cast<typCompare>(comparison), objIP); }),
             Error(0x80040064, "Netquill", "Unrecognised comparison requested"));
}

// BuildIP with octHex parses as BuildFromString does and reports the same number, source and
// description when it fails.
void tst_NetquillIP::buildIPPassesFailureUnchanged() {
    QCOMPARE(Text(Helper().BuildIP("c0.a8.1.5", octHex)), QByteArray("192.168.1.5"));
    QCOMPARE(Failure([] { Helper().BuildIP("C0.A8.1.G5", octHex); }),
             Error(0x80040000, BuildSource, "The symbol 'G' is invalid in a base 16 number"));
}

// CopyIP and plain assignment each give an address that can change without touching the original.
void tst_NetquillIP::copiesAreIndependent() {
    const clsIP objOriginal = IP("10.1.2.3");

    clsIP objCopy = Helper().CopyIP(objOriginal);
    QVERIFY(Helper().Compare(objCopy, Equal, objOriginal));
    objCopy.SetOctet(1, 192);
    QCOMPARE(Text(objOriginal), QByteArray("10.1.2.3"));

    clsIP objAssigned = objOriginal;
    objAssigned.Add(1);
    QCOMPARE(Text(objOriginal), QByteArray("10.1.2.3"));
    QCOMPARE(Text(objAssigned), QByteArray("10.1.2.4"));
}

// These tests need no application object, so none is created.
QTEST_APPLESS_MAIN(tst_NetquillIP)
#include "tst_netquill_ip.moc"
