/*
 * Unit tests for a single clsServer entry: range checks on the port and the user count, length
 * limits on texts, the address and key, the exact bytes of the listing record, and how the hide
 * decision from a ServerJudge is cached and copied. Each test builds its own entry. CountingJudge
 * takes the place of the filter rules, so a test can see whether the entry asked for a judgement
 * and how often.
 */
#include "logging/AppError.h"
#include "tracker/ServerJudge.h"
#include "tracker/clsServer.h"

#include <QtTest>

namespace {

// Hides every entry it judges, and counts how often it was asked.
class CountingJudge final : public ServerJudge {
public:
    Verdict Judge(const clsServer&) const override {
        ++nJudged;
        return {bHide, QStringLiteral("Counting")};
    }
    bool bHide = true;
    // Mutable because Judge is const.
    mutable int nJudged = 0;
};

// Copies the entry's bytes into a QByteArray so that QCOMPARE, left, mid and toHex can be used on
// them.
QByteArray Bytes(const octavel::clsByteArray& objBuffer) {
    return QByteArray(reinterpret_cast<const char*>(objBuffer.Data().data()), objBuffer.Size());
}

} // namespace

class tst_TrackerEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void port_data();
    void port();
    void userCountIsClamped_data();
    void userCountIsClamped();
    void textsAreCheckedAndCut();
    void addressAndKey();
    void listingRecord();
    void filterResultIsCachedUntilAskedAgain();
    void fakeEntriesAreNeverHidden();
    void addressesStartingWithZeroAreAlwaysHidden_data();
    void addressesStartingWithZeroAreAlwaysHidden();
    void cloneCopiesTheServerNotItsJudgement();
};

void tst_TrackerEntry::port_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("refusal");

    // Both ends of 0..65535 are accepted; one past either end is refused, with the value in the
    // message.
    QTest::newRow("zero") << 0 << QString();
    QTest::newRow("highest") << 65535 << QString();
    QTest::newRow("above") << 65536 << "Invalid port number 65536";
    QTest::newRow("negative") << -1 << "Invalid port number -1";
}

void tst_TrackerEntry::port() {
    QFETCH(int, port);
    QFETCH(QString, refusal);

    clsServer objServer;
    // Setting a valid port first lets a refused value be checked to leave the old port in place.
    objServer.SetPort(5500);
    try {
        objServer.SetPort(port);
        QVERIFY(refusal.isEmpty());
        QCOMPARE(objServer.Port(), port);
    } catch (const AppError& e) {
        QCOMPARE(e.Description(), refusal);
        QCOMPARE(e.Number(), qint32(0x800404D2));
        QCOMPARE(objServer.Port(), 5500);
    }
}

void tst_TrackerEntry::userCountIsClamped_data() {
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("read");

    // Values are clamped into 0..65535 rather than refused.
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("in range") << 40000 << 40000;
    QTest::newRow("above") << 70000 << 65535;
}

void tst_TrackerEntry::userCountIsClamped() {
    QFETCH(int, written);
    QFETCH(int, read);
    clsServer objServer;
    objServer.SetUserCount(written);
    QCOMPARE(int(objServer.UserCount()), read);
}

void tst_TrackerEntry::textsAreCheckedAndCut() {
    clsServer objServer;
    objServer.SetServerName(QStringLiteral("Old"));
    // An empty name is refused and the old name is kept.
    QVERIFY_THROWS_EXCEPTION(AppError, objServer.SetServerName(QString()));
    QCOMPARE(objServer.ServerName(), QStringLiteral("Old"));

    // Over-long texts are cut to 255 characters rather than refused.
    objServer.SetServerName(QString(300, QLatin1Char('n')));
    objServer.SetDescription(QString(256, QLatin1Char('d')));
    QCOMPARE(objServer.ServerName().size(), 255);
    QCOMPARE(objServer.Description().size(), 255);
    // Byte 10 of the record is the name length, which fits in one byte at 255.
    QCOMPARE(quint8(Bytes(objServer.BuildListingEntry()).at(10)), quint8(255));

    // Unlike the name, an empty description is accepted.
    objServer.SetDescription(QString());
    QVERIFY(objServer.Description().isEmpty());
}

void tst_TrackerEntry::addressAndKey() {
    clsServer objServer;
    // A fresh entry has an empty address text and port 0, so its key is ":0".
    QCOMPARE(objServer.UniqueID(), QStringLiteral(":0"));
    objServer.SetIP(192, 168, 0, 7);
    objServer.SetPort(5500);
    QCOMPARE(objServer.IPString(), QStringLiteral("192.168.0.7"));
    QCOMPARE(objServer.UniqueID(), QStringLiteral("192.168.0.7:5500"));

    // The text alone can change; the record keeps carrying the address bytes.
    objServer.SetIPString(QStringLiteral("10.9.9.9"));
    QCOMPARE(objServer.UniqueID(), QStringLiteral("10.9.9.9:5500"));
    QCOMPARE(Bytes(objServer.BuildListingEntry()).left(4), QByteArray("\xC0\xA8\x00\x07", 4));
}

void tst_TrackerEntry::listingRecord() {
    clsServer objServer;
    objServer.SetServerName(QStringLiteral("A"));
    objServer.SetIP(10, 0, 0, 1);
    objServer.SetPort(5500);
    objServer.SetUserCount(3);
    QCOMPARE(Bytes(objServer.BuildListingEntry()).toHex(' '),
             QByteArray("0a 00 00 01 15 7c 00 03 00 00 01 41 00"));

    objServer.SetServerName(QString(QChar(0x00E9)) + QChar(0x0141));
    objServer.SetDescription(QStringLiteral("Hi"));
    // The two characters give a length of 02 and one byte each; "Hi" follows as 02 48 69.
    QCOMPARE(Bytes(objServer.BuildListingEntry()).mid(10).toHex(' '),
             QByteArray("02 e9 41 02 48 69"));
}

void tst_TrackerEntry::filterResultIsCachedUntilAskedAgain() {
    CountingJudge objJudge;
    clsServer objServer;
    objServer.SetIP(10, 0, 0, 1);
    // A new entry starts flagged for judging and names no judge yet.
    QVERIFY(objServer.DoFilterCalc);
    QVERIFY(objServer.FilteredBy().isEmpty());

    QVERIFY(objServer.Filtered(objJudge));
    QCOMPARE(objServer.FilteredBy(), QStringLiteral("Counting"));
    objJudge.bHide = false;
    // The cached answer stands even though the judge now says otherwise, and the judge was asked
    // only once.
    QVERIFY(objServer.Filtered(objJudge));
    QCOMPARE(objJudge.nJudged, 1);

    // Raising the flag again is what makes the next call ask the judge.
    objServer.DoFilterCalc = true;
    QVERIFY(!objServer.Filtered(objJudge));
    QCOMPARE(objJudge.nJudged, 2);
}

void tst_TrackerEntry::fakeEntriesAreNeverHidden() {
    CountingJudge objJudge;
    clsServer objServer;
    objServer.SetIP(10, 0, 0, 1);
    objServer.SetServerType(clsServer::Fake);
    QVERIFY(!objServer.Filtered(objJudge));
    // A fake entry never reaches the judge, and its flag stays set because nothing was decided.
    QCOMPARE(objJudge.nJudged, 0);
    QVERIFY(objServer.DoFilterCalc);
}

void tst_TrackerEntry::addressesStartingWithZeroAreAlwaysHidden_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("firstOctet");
    QTest::addColumn<bool>("hidden");

    // A first octet of zero hides the entry even when the judge would list it, and even for a fake
    // entry, which is otherwise never hidden.
    QTest::newRow("fake at 0.0.0.0") << int(clsServer::Fake) << 0 << true;
    QTest::newRow("registered at 0.1.2.3") << int(clsServer::Registered) << 0 << true;
    QTest::newRow("fake at 1.1.2.3") << int(clsServer::Fake) << 1 << false;
}

void tst_TrackerEntry::addressesStartingWithZeroAreAlwaysHidden() {
    QFETCH(int, type);
    QFETCH(int, firstOctet);
    QFETCH(bool, hidden);

    CountingJudge objJudge;
    objJudge.bHide = false;
    clsServer objServer;
    objServer.SetServerType(clsServer::ServerTypes(type));
    objServer.SetIP(quint8(firstOctet), 1, 2, 3);
    QCOMPARE(objServer.Filtered(objJudge), hidden);
}

void tst_TrackerEntry::cloneCopiesTheServerNotItsJudgement() {
    CountingJudge objJudge;
    clsServer objServer;
    objServer.SetServerName(QStringLiteral("Name"));
    objServer.SetDescription(QStringLiteral("Text"));
    objServer.SetIP(1, 2, 3, 4);
    objServer.SetPort(6000);
    objServer.SetUserCount(9);
    objServer.LastCheckedIn = QDateTime(QDate(2002, 3, 5), QTime(14, 7, 9));
    objServer.SetServerType(clsServer::Mirrored);
    // Judging first gives the original a cached result and a judge name, so the test can check
    // that the copy does not carry them.
    QVERIFY(objServer.Filtered(objJudge));

    const auto objCopy = objServer.Clone();
    QCOMPARE(Bytes(objCopy->BuildListingEntry()), Bytes(objServer.BuildListingEntry()));
    QCOMPARE(objCopy->LastCheckedIn, objServer.LastCheckedIn);
    // The copy comes back Registered although the original is Mirrored.
    QCOMPARE(objCopy->ServerType(), clsServer::Registered);
    QVERIFY(objCopy->DoFilterCalc);
    QVERIFY(objCopy->FilteredBy().isEmpty());
}

QTEST_APPLESS_MAIN(tst_TrackerEntry)
#include "tst_tracker_entry.moc"
