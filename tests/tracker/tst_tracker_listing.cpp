#include "TrackerFixture.h"

#include "settings/clsSettings.h"
#include "tracker/ListingService.h"
#include "version.h"

#include <QtTest>

namespace {

// The explicit size passed to std::string_view keeps embedded zero bytes, as in HTRK\0\1, from
// ending the copy early.
octavel::clsByteArray Buffer(const QByteArray& arrData) {
    octavel::clsByteArray objBuffer;
    objBuffer.AppendString(std::string_view(arrData.constData(), arrData.size()));
    return objBuffer;
}

QByteArray Bytes(const octavel::clsByteArray& objBuffer) {
    return QByteArray(reinterpret_cast<const char*>(objBuffer.Data().data()), objBuffer.Size());
}

std::unique_ptr<clsServer> Entry(quint16 nPort, const QString& sName, const QString& sDescription,
                                 quint16 nUsers = 3) {
    auto objServer = std::make_unique<clsServer>();
    objServer->SetServerName(sName);
    objServer->SetDescription(sDescription);
    objServer->SetIP(10, 0, 0, 1);
    objServer->SetPort(nPort);
    objServer->SetUserCount(nUsers);
    return objServer;
}

// Block headers of a reply: (length, total, records in block) each.
QList<QList<int>> Blocks(const QByteArray& arrReply) {
    QList<QList<int>> arrBlocks;
    // Walking starts after the 6-byte header. Each block begins with 8 bytes: a skipped 2-byte
    // field, then length, total and record count. The length counts from the total onward, so the
    // next block starts 4 + length further on; for the empty list, length 4 moves nAt from 6 to
    // 14, the end.
    for (qsizetype nAt = 6; nAt + 8 <= arrReply.size();) {
        const auto fnShort = [&](qsizetype n) {
            // Reads a big-endian 16-bit value; the quint8 casts stop a negative char from
            // sign-extending into the high byte.
            return int(quint8(arrReply[n]) << 8 | quint8(arrReply[n + 1]));
        };
        arrBlocks << QList<int>{fnShort(nAt + 2), fnShort(nAt + 4), fnShort(nAt + 6)};
        nAt += 4 + fnShort(nAt + 2);
    }
    return arrBlocks;
}

} // namespace

class tst_TrackerListing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void versionReply();
    void listingOfTwo();
    void emptyListGetsOneEmptyBlock();
    void hiddenEntriesAreNotListed();
    void largeListsAreCutIntoBlocks();
    void blockedReply();
};

void tst_TrackerListing::requests_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("version");
    QTest::addColumn<bool>("listing");

    // Apart from version 2, a listing request needs only the magic HTRK and two version bytes; any
    // version value is accepted and bytes after them are ignored.
    QTest::newRow("version 1") << QByteArray("HTRK\0\1", 6) << false << true;
    QTest::newRow("version 0") << QByteArray("HTRK\0\0", 6) << false << true;
    QTest::newRow("negative version") << QByteArray("HTRK\xFF\xFF", 6) << false << true;
    QTest::newRow("version 3 answered as 1") << QByteArray("HTRK\0\3", 6) << false << true;
    QTest::newRow("trailing bytes") << QByteArray("HTRK\0\1xyz", 9) << false << true;
    // Fewer than six bytes, or the magic in another letter case, is not a listing request.
    QTest::newRow("magic alone") << QByteArray("HTRK") << false << false;
    QTest::newRow("five bytes") << QByteArray("HTRK\0", 5) << false << false;
    QTest::newRow("lower case") << QByteArray("htrk\0\1", 6) << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    // Version 2 adds a length-prefixed login and password; the request is refused when either
    // string runs past the end, even by a byte.
    QTest::newRow("version 2, login and password")
        << QByteArray("HTRK\0\2\5guest\4pass", 17) << false << true;
    QTest::newRow("version 2, a byte between login and password")
        << QByteArray("HTRK\0\2\5guest\0\4pass", 18) << false << true;
    QTest::newRow("version 2, empty login and password")
        << QByteArray("HTRK\0\2\0\0", 8) << false << true;
    QTest::newRow("version 2, login cut short")
        << QByteArray("HTRK\0\2\5gue", 10) << false << false;
    QTest::newRow("version 2, no password") << QByteArray("HTRK\0\2\5guest", 12) << false << false;
    QTest::newRow("version 2, password cut short")
        << QByteArray("HTRK\0\2\5guest\4pa", 15) << false << false;
    // A version query needs only the four-byte prefix HTVR; three bytes make neither kind of
    // request.
    QTest::newRow("version query") << QByteArray("HTVR") << true << false;
    QTest::newRow("version query and more") << QByteArray("HTVRanything") << true << false;
    QTest::newRow("version query cut") << QByteArray("HTV") << false << false;
}

void tst_TrackerListing::requests() {
    QFETCH(QByteArray, request);
    QFETCH(bool, version);
    QFETCH(bool, listing);
    QCOMPARE(IsVersionRequest(Buffer(request)), version);
    QCOMPARE(ParseListingRequest(Buffer(request)), listing);
}

void tst_TrackerListing::versionReply() {
    QVERIFY(VersionReply().startsWith("Velmora Hotline Tracker v"));
    // The reply is the fixed text followed directly by the version macro, with nothing appended.
    QCOMPARE(VersionReply(), QByteArray("Velmora Hotline Tracker v") + ORVANE_VERSION);
}

void tst_TrackerListing::listingOfTwo() {
    clsServers objList;
    objList.AddOrUpdate(Entry(5500, QStringLiteral("A"), QString()));
    objList.AddOrUpdate(Entry(5501, QStringLiteral("B"), QStringLiteral("Hi")));
    // Each record is 4 bytes of IP, 2 of port, 2 of user count, 2 zero bytes, then a
    // length-prefixed name and description: A takes 13 bytes and B 15, so the block length is 4 +
    // 28 = 32 (0x20), with total and count both 2. fromHex skips the space.
    const QByteArray arrRecordA = QByteArray::fromHex("0a000001157c0003000001 4100");
    const QByteArray arrRecordB = QByteArray::fromHex("0a000001157d0003000001 42024869");
    QCOMPARE(Bytes(BuildListing(objList)), QByteArray("HTRK\0\1", 6) +
                                               QByteArray::fromHex("0001 0020 0002 0002") +
                                               arrRecordA + arrRecordB);
}

void tst_TrackerListing::emptyListGetsOneEmptyBlock() {
    clsServers objList;
    // No entries still yields one block: length 4 covers only the zero total and the zero record
    // count.
    QCOMPARE(Bytes(BuildListing(objList)), QByteArray("HTRK\0\1\0\1\0\4\0\0\0\0", 14));
}

void tst_TrackerListing::hiddenEntriesAreNotListed() {
    TrackerFixture objFixture;
    clsServers& objList = objFixture.context.Servers;
    objList.AddOrUpdate(Entry(5500, QStringLiteral("Listed"), QString()));
    // Turning the filter default off before the second entry is added keeps that entry out of the
    // listing; Listed alone is 12 fixed bytes plus 6 name bytes, giving length 4 + 18, and the
    // total counts only listed entries.
    objFixture.settings->SetFilterDefault(false);
    objList.AddOrUpdate(Entry(5501, QStringLiteral("Hidden"), QString()));
    const QByteArray arrReply = Bytes(BuildListing(objList));
    QCOMPARE(Blocks(arrReply), QList<QList<int>>({{4 + 18, 1, 1}}));
    // The last record ends with the name Listed and a zero description length.
    QVERIFY(arrReply.endsWith(QByteArray("Listed\0", 7)));
}

void tst_TrackerListing::largeListsAreCutIntoBlocks() {
    clsServers objList;
    const QString sDescription(255, QLatin1Char('d'));
    // 100 records of 12 + 10 + 255 = 277 bytes: 108 fit in 30000 bytes.
    for (quint16 nPort = 1; nPort <= 250; ++nPort)
        objList.AddOrUpdate(Entry(
            nPort, QStringLiteral("Server%1").arg(nPort, 4, 10, QLatin1Char('0')), sDescription));
    // Each record is 12 fixed bytes, a 10-character name and a 255-byte description, 277 bytes in
    // all. 108 records take 29916 bytes and 109 would take 30193, so 250 entries split 108, 108,
    // 34, and every block repeats the grand total 250.
    const QByteArray arrReply = Bytes(BuildListing(objList));
    QCOMPARE(Blocks(arrReply),
             QList<QList<int>>(
                 {{4 + 108 * 277, 250, 108}, {4 + 108 * 277, 250, 108}, {4 + 34 * 277, 250, 34}}));
    // Six header bytes, 8 per block header and 250 records add up to 69280 bytes.
    QCOMPARE(arrReply.size(), 6 + 3 * 8 + 250 * 277);
}

void tst_TrackerListing::blockedReply() {
    TrackerFixture objFixture;
    // The blocked reply is a single record of its own: length 0x3c = 60 is 4 + 12 fixed bytes + an
    // empty name + the 44-byte message carried as the description, so 26 bytes of headers and
    // fixed fields plus 44 gives 70.
    const QByteArray arrReply = Bytes(BuildBlockedListing(objFixture.context));
    QCOMPARE(arrReply.size(), 70);
    QCOMPARE(arrReply.left(26).toHex(' '), QByteArray("48 54 52 4b 00 01 00 01 00 3c 00 01 00 01 "
                                                      "7f 00 00 01 15 7c 7a 69 00 00 00 2c"));
    QCOMPARE(arrReply.mid(26), QByteArray("You have been banned from using this tracker"));
    QCOMPARE(objFixture.view.nAlerts, 1); // an ordinary new entry, so AlertNew applies
    // Answering the blocked client stores nothing in the server list.
    QCOMPARE(objFixture.context.Servers.Size(), 0);

    // A 300-character message is cut to 255 bytes, the most its one-byte length prefix can
    // describe.
    objFixture.settings->SetBlockedMsg(QString(300, QLatin1Char('m')));
    QCOMPARE(Bytes(BuildBlockedListing(objFixture.context)).size(), 26 + 255);
}

QTEST_GUILESS_MAIN(tst_TrackerListing)
#include "tst_tracker_listing.moc"
