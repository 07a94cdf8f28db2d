/*
 * Exercises the octavel byte buffer through its public calls: building contents from hex text,
 * appending numbers, strings, byte vectors and other buffers, and reading bytes, text and signed
 * integers back at 1-based positions. Each failing read or append is checked to raise
 * ByteArrayError with an exact description and number, and to leave both the source and the target
 * buffer as they were. FromHex and Hex carry data in and out, so every expectation can be written
 * as spaced hex. Zero lengths are checked to mean "to the end" and to be written back through the
 * reference argument.
 */
#include <octavel/clsByteArray.h>

#include <QtTest>

using octavel::ByteArrayError;
using octavel::clsByteArray;

namespace {

// The decoded bytes go in through AppendString, so this helper relies on AppendString storing one
// byte per character, as textIsOneBytePerCharacter checks; an empty hex string gives an empty
// buffer.
clsByteArray FromHex(const char* sHex) {
    const QByteArray arrRaw = QByteArray::fromHex(sHex);
    clsByteArray objBuffer;
    objBuffer.AppendString(std::string_view(arrRaw.constData(), arrRaw.size()));
    return objBuffer;
}

// Renders the buffer as lowercase hex pairs joined by single spaces, so bytes 0x15 0x7A become "15
// 7a" and an empty buffer gives an empty QByteArray.
QByteArray Hex(const clsByteArray& objBuffer) {
    const auto arrData = objBuffer.Data();
    return QByteArray(reinterpret_cast<const char*>(arrData.data()), qsizetype(arrData.size()))
        .toHex(' ');
}

// Selects which call readFailures makes; AppendObject reads the tested buffer indirectly, by
// appending it to another buffer.
enum class Read { Byte, Bytes, String, Integer, Long, ByteObject, AppendObject };

} // namespace

class tst_Octavel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void appendNumber_data();
    void appendNumber();
    void appendNumberFailsWithoutChange_data();
    void appendNumberFailsWithoutChange();
    void signedReads_data();
    void signedReads();
    void readFailures_data();
    void readFailures();
    void zeroLengthReadsToEndAndWritesBack();
    void textIsOneBytePerCharacter();
    void appendsOfBytesAndBuffers();
    void describe_data();
    void describe();
    void testAndClear();
};

// Size 0 asks for the fewest bytes that hold the number, and sizeUsed is the width written back:
// 256 needs two bytes, so it becomes 01 00 with 2 written back. A larger size pads with leading
// zeros, most significant byte first, as width 6 does for 0x01020304.
void tst_Octavel::appendNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("sizeUsed");

    QTest::newRow("port, width 2") << 5498 << 2 << QByteArray("15 7a") << 2;
    QTest::newRow("one, width 2") << 1 << 2 << QByteArray("00 01") << 2;
    QTest::newRow("zero, default width") << 0 << 0 << QByteArray("00") << 1;
    QTest::newRow("256, default width") << 256 << 0 << QByteArray("01 00") << 2;
    QTest::newRow("65536, default width") << 65536 << 0 << QByteArray("01 00 00") << 3;
    QTest::newRow("16777216, default width") << 16777216 << 0 << QByteArray("01 00 00 00") << 4;
    QTest::newRow("one, width 4") << 1 << 4 << QByteArray("00 00 00 01") << 4;
    QTest::newRow("width 6 pads left") << 0x01020304 << 6 << QByteArray("00 00 01 02 03 04") << 6;
    QTest::newRow("largest") << INT32_MAX << 0 << QByteArray("7f ff ff ff") << 4;
}

void tst_Octavel::appendNumber() {
    QFETCH(int, number);
    QFETCH(int, size);
    QFETCH(QByteArray, expected);
    QFETCH(int, sizeUsed);

    // The leading aa byte shows that the number is added after existing content rather than
    // replacing it.
    clsByteArray objBuffer = FromHex("aa");
    std::int32_t lSize = size;
    objBuffer.AppendNumber(number, lSize);
    QCOMPARE(Hex(objBuffer), "aa " + expected);
    QCOMPARE(lSize, sizeUsed);

    // A second buffer, given the width by value, must hold exactly the same bytes with no prefix.
    clsByteArray objByValue;
    objByValue.AppendNumber(number, size); // a constant width is only read
    QCOMPARE(Hex(objByValue), expected);
}

// The size is checked before the number, so -5 with size -2 reports the size. A number too wide
// for the requested size reports the width it needs: 300 needs 2 bytes, 65536 needs 3.
void tst_Octavel::appendNumberFailsWithoutChange_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("description");

    QTest::newRow("negative size") << 1 << -1 << "Invalid size specified: -1.";
    QTest::newRow("negative number")
        << -5 << 2 << "Invalid number specified: -5, cannot be less than 0.";
    QTest::newRow("size checked first") << -5 << -2 << "Invalid size specified: -2.";
    QTest::newRow("300 in one byte")
        << 300 << 1 << "Invalid size specified: 1, 2 bytes are required to store the value 300.";
    QTest::newRow("65536 in two bytes")
        << 65536 << 2
        << "Invalid size specified: 2, 3 bytes are required to store the value 65536.";
}

void tst_Octavel::appendNumberFailsWithoutChange() {
    QFETCH(int, number);
    QFETCH(int, size);
    QFETCH(QString, description);

    // After each failure the buffer still holds only 01 02 and lSize keeps its value, so a failed
    // append writes neither bytes nor a width.
    clsByteArray objBuffer = FromHex("0102");
    std::int32_t lSize = size;
    try {
        objBuffer.AppendNumber(number, lSize);
        QFAIL("no error raised");
    } catch (const ByteArrayError& e) {
        QCOMPARE(QString::fromStdString(e.description()), description);
        QCOMPARE(e.number(), 0x800407D0u);
        QCOMPARE(e.source(), std::string("clsByteArray"));
    }
    QCOMPARE(Hex(objBuffer), QByteArray("01 02"));
    QCOMPARE(lSize, size);
}

// Each row is read at position 2, past an ee prefix byte. GetInteger takes two bytes and GetLong
// four, both big-endian and signed: fffe0001 gives -2 from fffe and -131071 from all four bytes.
void tst_Octavel::signedReads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("integer");
    QTest::addColumn<int>("longValue");

    QTest::newRow("port") << QByteArray("157a0000") << 5498 << 0x157A0000;
    QTest::newRow("minus one") << QByteArray("ffffffff") << -1 << -1;
    QTest::newRow("minus two") << QByteArray("fffe0001") << -2 << -131071;
    QTest::newRow("smallest") << QByteArray("80000000") << -32768 << INT32_MIN;
    QTest::newRow("largest") << QByteArray("7fffffff") << 32767 << INT32_MAX;
}

void tst_Octavel::signedReads() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, integer);
    QFETCH(int, longValue);

    const clsByteArray objBuffer = FromHex("ee" + bytes);
    QCOMPARE(int(objBuffer.GetInteger(2)), integer);
    QCOMPARE(objBuffer.GetLong(2), longValue);
}

// An empty buffer is reported before the position or length, even for position 1. Positions start
// at 1, so 0 fails, and 3 fails on two bytes. An integer at 7 in seven bytes names byte 8, its
// last byte; a long at 0 names byte 3 rather than the position. INT32_MAX plus one is reported as
// 2147483648, so that end position does not wrap to a negative 32-bit value.
void tst_Octavel::readFailures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Read>("read");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("description");

    const QString sEmpty = QStringLiteral("Cannot read data - the array is currently empty.");
    QTest::newRow("empty: byte") << QByteArray() << Read::Byte << 1 << 0 << sEmpty;
    QTest::newRow("empty: bytes") << QByteArray() << Read::Bytes << 1 << 0 << sEmpty;
    QTest::newRow("empty: string") << QByteArray() << Read::String << 1 << 0 << sEmpty;
    QTest::newRow("empty: integer") << QByteArray() << Read::Integer << 1 << 0 << sEmpty;
    QTest::newRow("empty: long") << QByteArray() << Read::Long << 1 << 0 << sEmpty;
    QTest::newRow("empty: object") << QByteArray() << Read::ByteObject << 1 << 1 << sEmpty;
    QTest::newRow("empty: append object") << QByteArray() << Read::AppendObject << 1 << 0 << sEmpty;
    QTest::newRow("position 0") << QByteArray("0102") << Read::Bytes << 0 << 1
                                << "Invalid byte requested: 0, array index starts at 1.";
    QTest::newRow("position past the end") << QByteArray("0102") << Read::Byte << 3 << 0
                                           << "Invalid byte requested: 3, only 2 bytes in arrray.";
    QTest::newRow("negative length")
        << QByteArray("0102") << Read::String << 1 << -1 << "Invalid length specified: -1.";
    QTest::newRow("length past the end")
        << QByteArray("0102") << Read::ByteObject << 2 << 2
        << "Invalid length specified: 2, extends beyond the end of the arrray.";
    QTest::newRow("integer fails on its last byte first")
        << QByteArray("01020304050607") << Read::Integer << 7 << 0
        << "Invalid byte requested: 8, only 7 bytes in arrray.";
    QTest::newRow("long fails on its last byte first")
        << QByteArray("0102") << Read::Long << 0 << 0
        << "Invalid byte requested: 3, only 2 bytes in arrray.";
    QTest::newRow("integer at the largest position")
        << QByteArray("01") << Read::Integer << INT32_MAX << 0
        << "Invalid byte requested: 2147483648, only 1 bytes in arrray.";
}

void tst_Octavel::readFailures() {
    QFETCH(QByteArray, bytes);
    QFETCH(Read, read);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, description);

    // The target starts as aa so that the AppendObject case can show a failed append leaves it
    // untouched.
    const clsByteArray objBuffer = FromHex(bytes);
    clsByteArray objTarget = FromHex("aa");
    try {
        switch (read) {
        case Read::Byte:
            objBuffer.GetByte(from);
            break;
        case Read::Bytes:
            objBuffer.GetBytes(from, length);
            break;
        case Read::String:
            objBuffer.GetString(from, length);
            break;
        case Read::Integer:
            objBuffer.GetInteger(from);
            break;
        case Read::Long:
            objBuffer.GetLong(from);
            break;
        case Read::ByteObject:
            objBuffer.GetByteObject(from, length);
            break;
        case Read::AppendObject:
            objTarget.AppendByteObject(objBuffer);
            break;
        }
        QFAIL("no error raised");
    } catch (const ByteArrayError& e) {
        QCOMPARE(QString::fromStdString(e.description()), description);
        QCOMPARE(e.number(), 0x800407D0u);
    }
    // The source must still hold its original bytes after every failed read; an empty source is
    // compared with an empty hex string directly.
    QCOMPARE(Hex(objBuffer), bytes.isEmpty() ? QByteArray() : Hex(FromHex(bytes)));
    QCOMPARE(Hex(objTarget), QByteArray("aa"));
}

// A length of 0 means "to the end" and is written back: from 1 over five bytes gives 5, from 3
// gives CDE and 3, from 4 gives 44 45 and 2. GetBytes with no arguments reads the whole buffer.
void tst_Octavel::zeroLengthReadsToEndAndWritesBack() {
    const clsByteArray objBuffer = FromHex("4142434445");

    std::int32_t lLength = 0;
    QCOMPARE(objBuffer.GetBytes(1, lLength).size(), std::size_t{5});
    QCOMPARE(lLength, 5);
    QCOMPARE(objBuffer.GetBytes().size(), std::size_t{5});

    lLength = 0;
    QCOMPARE(objBuffer.GetString(3, lLength), std::string("CDE"));
    QCOMPARE(lLength, 3);

    lLength = 0;
    const clsByteArray objTail = objBuffer.GetByteObject(4, lLength);
    QCOMPARE(Hex(objTail), QByteArray("44 45"));
    QCOMPARE(lLength, 2);

    // A nonzero length and the start position are left as they were given: from 2 for 2 gives BC.
    std::int32_t lFrom = 2;
    lLength = 2;
    QCOMPARE(objBuffer.GetString(lFrom, lLength), std::string("BC"));
    QCOMPARE(lFrom, 2);
    QCOMPARE(lLength, 2);
}

// Appending an empty view leaves the buffer empty. Both narrow and UTF-16 text are stored one byte
// per character, so é stays e9.
void tst_Octavel::textIsOneBytePerCharacter() {
    clsByteArray objBuffer;
    objBuffer.AppendString(std::string_view());
    QCOMPARE(objBuffer.Size(), 0);

    objBuffer.AppendString(u"A\u00e9\u0141"); // U+0141 keeps only its low byte 0x41
    objBuffer.AppendString("\xff!");
    QCOMPARE(Hex(objBuffer), QByteArray("41 e9 41 ff 21"));
    // The literal is split so that A is not read as a further hex digit of the \xe9 escape;
    // GetString returns the stored bytes unchanged, high bytes included.
    QCOMPARE(objBuffer.GetString(), std::string("A\xe9"
                                                "A\xff!"));
}

// Appending an empty vector changes nothing. Appending the buffer to itself must double its five
// bytes into ten, and the appended source buffer keeps its own bytes.
void tst_Octavel::appendsOfBytesAndBuffers() {
    clsByteArray objBuffer;
    objBuffer.AppendBytes({});
    QCOMPARE(objBuffer.Size(), 0);

    const std::vector<std::uint8_t> arrData{1, 2, 3};
    objBuffer.AppendBytes(arrData);
    const clsByteArray objSource = FromHex("0405");
    objBuffer.AppendByteObject(objSource);
    objBuffer.AppendByteObject(objBuffer);
    QCOMPARE(Hex(objBuffer), QByteArray("01 02 03 04 05 01 02 03 04 05"));
    QCOMPARE(Hex(objSource), QByteArray("04 05"));
}

// Describe writes each byte as its character, or a space outside 32 to 126, then _[ and its
// three-digit decimal value, with one space between entries; so 0x0a gives "  _[010]" after the
// separator, and an empty buffer gives <empty>.
void tst_Octavel::describe_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << "<empty>";
    QTest::newRow("printable and control") << QByteArray("48540a") << "H_[072] T_[084]  _[010]";
    QTest::newRow("edges of printable")
        << QByteArray("1f207e7fff") << " _[031]  _[032] ~_[126]  _[127]  _[255]";
}

void tst_Octavel::describe() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FromHex(bytes).Describe()), text);
}

// Test replaces whatever the buffer held with the same eight bytes, both with content and after
// Clear. Clearing an already empty buffer keeps it empty.
void tst_Octavel::testAndClear() {
    clsByteArray objBuffer = FromHex("0102030405060708090a");
    objBuffer.Test();
    QCOMPARE(Hex(objBuffer), QByteArray("74 00 65 00 73 00 74 00"));

    objBuffer.Clear();
    QCOMPARE(objBuffer.Size(), 0);
    QCOMPARE(objBuffer.Describe(), std::string("<empty>"));
    objBuffer.Clear();
    QCOMPARE(objBuffer.Size(), 0);

    objBuffer.Test();
    QCOMPARE(Hex(objBuffer), QByteArray("74 00 65 00 73 00 74 00"));
}

// No application object is created, since the buffer needs neither events nor widgets.
QTEST_APPLESS_MAIN(tst_Octavel)
#include "tst_octavel.moc"
