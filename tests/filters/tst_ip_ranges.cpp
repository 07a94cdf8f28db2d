/*
 * Qt Test cases for clsIPRange and clsIPRanges. A clsIPRange is one IPv4 range with an on/off
 * flag, written as "flag,from-to". A clsIPRanges is a collection read from and written to pieces
 * separated by code 0. The helpers at the top build collections from stored text and list their
 * IDs or descriptions in order, so a row can compare whole lists. Most slots pair a _data method
 * that adds rows with a method that QFETCHes them. The cases cover canonical versus as-read text,
 * inclusive range checks, the shared ID counter, Clone, blocking lookups, Item and Remove by ID or
 * 1-based position, AppError on a miss, and a pass through the settings store.
 */
#include "TestSettings.h"

#include "filters/clsIPRange.h"
#include "filters/clsIPRanges.h"
#include "logging/AppError.h"

#include <QRegularExpression>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// '~' stands for code 0, to keep the rows readable.
QString WithNul(QString sText) {
    return sText.replace(u'~', QChar(0));
}

// Builds a fresh collection each call, so every piece read constructs a new range and takes a new
// ID. The caller owns the result.
std::unique_ptr<clsIPRanges> Read(const QString& sData) {
    auto colRanges = std::make_unique<clsIPRanges>();
    colRanges->BuildFromRegString(sData);
    return colRanges;
}

// Lists UniqueIDs in iteration order, so tests can check both positions and that copies never
// reuse an ID.
QStringList Keys(const clsIPRanges& colRanges) {
    QStringList arrKeys;
    for (const auto& objRange : colRanges)
        arrKeys << objRange->UniqueID();
    return arrKeys;
}

QStringList Descriptions(const clsIPRanges& colRanges) {
    QStringList arrTexts;
    for (const auto& objRange : colRanges)
        arrTexts << objRange->Describe();
    return arrTexts;
}

// Gives the number after "ID", or -1 when the text doesn't fit. "ID12" gives 12, while "ID0" and
// "ID012" give -1 because the first digit must be 1 to 9. The static regex is compiled once and
// reused.
qint32 IDNumber(const QString& sID) {
    static const QRegularExpression rxID(u"^ID([1-9][0-9]*)$"_s);
    const QRegularExpressionMatch objMatch = rxID.match(sID);
    return objMatch.hasMatch() ? objMatch.captured(1).toInt() : -1;
}

} // namespace

// Each slot name states the rule it checks. Private Q_SLOTS are what QTest runs, each _data slot
// just before its partner.
class tst_IPRanges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void build_data();
    void build();
    void buildFromString_data();
    void buildFromString();
    void endsAreIncluded_data();
    void endsAreIncluded();
    void unreadableRangeFollowsTheOperatorsTick();
    void emptyRangeWritesNoAddress();
    void everyRangeTakesTheNextID();
    void cloneKeepsTheTextUnderANewID_data();
    void cloneKeepsTheTextUnderANewID();

    void addressIsBlocked_data();
    void addressIsBlocked();
    void regStringRoundTrip_data();
    void regStringRoundTrip();
    void itemAndRemove();
    void missingKeysFailAndChangeNothing_data();
    void missingKeysFailAndChangeNothing();
    void regStringSurvivesTheSettingsFile();
};

// Columns: the enabled flag and two input texts passed to Build, then the expected validity, the
// addresses read back and the written form "flag,from[-to]".
void tst_IPRanges::build_data() {
    QTest::addColumn<bool>("bEnabled");
    QTest::addColumn<QString>("sFrom");
    QTest::addColumn<QString>("sTo");
    QTest::addColumn<bool>("bValid");
    QTest::addColumn<QString>("sFromAddress");
    QTest::addColumn<QString>("sToAddress");
    QTest::addColumn<QString>("sWritten");

    // An empty to-text makes a single address: ToAddress repeats the from-address and the written
    // form has no dash.
    QTest::newRow("single address from an empty to") << true << "10.0.0.5"
                                                     << "" << true << "10.0.0.5"
                                                     << "10.0.0.5"
                                                     << "1,10.0.0.5";
    QTest::newRow("disabled range") << false << "192.168.0.1"
                                    << "192.168.0.254" << true << "192.168.0.1"
                                    << "192.168.0.254"
                                    << "0,192.168.0.1-192.168.0.254";
    QTest::newRow("equal ends describe one address") << true << "10.0.0.5"
                                                     << "10.0.0.5" << true << "10.0.0.5"
                                                     << "10.0.0.5"
                                                     << "1,10.0.0.5";
    // Readable addresses are made canonical, so "010" reads back as "10".
    QTest::newRow("leading zeroes dropped") << true << "010.0.0.5"
                                            << "" << true << "10.0.0.5"
                                            << "10.0.0.5"
                                            << "1,10.0.0.5";
    // Outer spaces are trimmed and "000" becomes "0" before the range is written.
    QTest::newRow("spaces dropped") << true << " 10.0.0.1"
                                    << "10.0.000.9 " << true << "10.0.0.1"
                                    << "10.0.0.9"
                                    << "1,10.0.0.1-10.0.0.9";
    QTest::newRow("low above high kept in the order given") << true << "10.0.0.9"
                                                            << "10.0.0.1" << true << "10.0.0.9"
                                                            << "10.0.0.1"
                                                            << "1,10.0.0.9-10.0.0.1";
    // Unreadable text is kept exactly as given and Valid turns false, but the enabled flag is
    // still written.
    QTest::newRow("fifth number") << true << "10.0.0.1.5"
                                  << "" << false << "10.0.0.1.5"
                                  << "10.0.0.1.5"
                                  << "1,10.0.0.1.5";
    QTest::newRow("high octet above 255") << false << "10.0.0.1"
                                          << "10.0.0.256" << false << "10.0.0.1"
                                          << "10.0.0.256"
                                          << "0,10.0.0.1-10.0.0.256";
    // Even with no address, Build writes the flag and comma, giving "1,".
    QTest::newRow("nothing given") << true << ""
                                   << "" << false << ""
                                   << ""
                                   << "1,";
}

void tst_IPRanges::build() {
    QFETCH(bool, bEnabled);
    QFETCH(QString, sFrom);
    QFETCH(QString, sTo);
    QFETCH(bool, bValid);
    QFETCH(QString, sFromAddress);
    QFETCH(QString, sToAddress);
    QFETCH(QString, sWritten);

    clsIPRange objRange;
    objRange.Build(bEnabled, sFrom, sTo);
    QCOMPARE(objRange.Valid(), bValid);
    QCOMPARE(objRange.Enabled(), bEnabled);
    QCOMPARE(objRange.FromAddress(), sFromAddress);
    QCOMPARE(objRange.ToAddress(), sToAddress);
    QCOMPARE(objRange.WriteToString(), sWritten);
    QCOMPARE(objRange.Describe(), sWritten.mid(2));
}

// Unlike Build, parsing keeps an unreadable piece's whole text as read, flag part included.
// Readable pieces are made canonical and rewritten with a "0" or "1" flag.
void tst_IPRanges::buildFromString_data() {
    QTest::addColumn<QString>("sData");
    QTest::addColumn<bool>("bEnabled");
    QTest::addColumn<bool>("bValid");
    QTest::addColumn<QString>("sFromAddress");
    QTest::addColumn<QString>("sToAddress");
    QTest::addColumn<QString>("sDescribed");
    QTest::addColumn<QString>("sWritten");

    QTest::newRow("disabled range") << "0,10.0.0.1-10.0.0.9" << false << true << "10.0.0.1"
                                    << "10.0.0.9"
                                    << "10.0.0.1-10.0.0.9"
                                    << "0,10.0.0.1-10.0.0.9";
    QTest::newRow("enabled single address") << "1,10.0.0.5" << true << true << "10.0.0.5"
                                            << "10.0.0.5"
                                            << "10.0.0.5"
                                            << "1,10.0.0.5";
    QTest::newRow("leading zeroes dropped")
        << "1,010.0.0.5-010.0.0.050" << true << true << "10.0.0.5"
        << "10.0.0.50"
        << "10.0.0.5-10.0.0.50"
        << "1,10.0.0.5-10.0.0.50";
    // A flag other than "1" on a readable address reads as disabled and is written back as "0".
    QTest::newRow("any flag but 1 disables") << "x,10.0.0.5" << false << true << "10.0.0.5"
                                             << "10.0.0.5"
                                             << "10.0.0.5"
                                             << "0,10.0.0.5";
    // Without a comma the range counts as enabled, so the written form gains "1,".
    QTest::newRow("no comma: the whole text is the address")
        << "1.2.3.4" << true << true << "1.2.3.4"
        << "1.2.3.4"
        << "1.2.3.4"
        << "1,1.2.3.4";
    QTest::newRow("dash at the end: single address") << "1,10.0.0.5-" << true << true << "10.0.0.5"
                                                     << "10.0.0.5"
                                                     << "10.0.0.5"
                                                     << "1,10.0.0.5";
    QTest::newRow("octet above 255 kept as read") << "1,10.0.0.256" << true << false << "10.0.0.256"
                                                  << "10.0.0.256"
                                                  << "10.0.0.256"
                                                  << "1,10.0.0.256";
    QTest::newRow("fifth number kept as read")
        << "0,10.0.0.1.5-10.0.0.9" << false << false << "10.0.0.1.5"
        << "10.0.0.9"
        << "10.0.0.1.5-10.0.0.9"
        << "0,10.0.0.1.5-10.0.0.9";
    // This piece reads as enabled yet invalid, and its odd flag text "1-2" survives into the
    // written form.
    QTest::newRow("dash before the comma kept as read")
        << "1-2,10.0.0.1" << true << false << "10.0.0.1"
        << "10.0.0.1"
        << "10.0.0.1"
        << "1-2,10.0.0.1";
    // The spaces around the address stay in FromAddress, ToAddress and Describe because the piece
    // is unreadable.
    QTest::newRow("odd spacing kept as read") << "1 , 10.0.0.x " << true << false << " 10.0.0.x "
                                              << " 10.0.0.x "
                                              << " 10.0.0.x "
                                              << "1 , 10.0.0.x ";
    // Empty text gives a disabled, invalid range that writes back as "", not the "0," of a range
    // never built.
    QTest::newRow("empty text kept as read") << "" << false << false << ""
                                             << ""
                                             << ""
                                             << "";
}

void tst_IPRanges::buildFromString() {
    QFETCH(QString, sData);
    QFETCH(bool, bEnabled);
    QFETCH(bool, bValid);
    QFETCH(QString, sFromAddress);
    QFETCH(QString, sToAddress);
    QFETCH(QString, sDescribed);
    QFETCH(QString, sWritten);

    clsIPRange objRange;
    objRange.BuildFromString(sData);
    QCOMPARE(objRange.Enabled(), bEnabled);
    QCOMPARE(objRange.Valid(), bValid);
    QCOMPARE(objRange.FromAddress(), sFromAddress);
    QCOMPARE(objRange.ToAddress(), sToAddress);
    QCOMPARE(objRange.Describe(), sDescribed);
    QCOMPARE(objRange.WriteToString(), sWritten);
    // An invalid range matches nothing, not even its own from-address. The address is trimmed so
    // the " 10.0.0.x " row is tested without its spaces.
    if (!bValid)
        QVERIFY(!objRange.IsInRange(sFromAddress.trimmed()));
}

// Both ends count as inside, and addresses are compared as whole numbers rather than as text or
// octet by octet.
void tst_IPRanges::endsAreIncluded_data() {
    QTest::addColumn<QString>("sFrom");
    QTest::addColumn<QString>("sTo");
    QTest::addColumn<QString>("sIP");
    QTest::addColumn<bool>("bInside");

    const QString sLow = u"192.168.0.1"_s;
    const QString sHigh = u"192.168.0.254"_s;
    QTest::newRow("low end") << sLow << sHigh << "192.168.0.1" << true;
    QTest::newRow("high end") << sLow << sHigh << "192.168.0.254" << true;
    QTest::newRow("just above") << sLow << sHigh << "192.168.0.255" << false;
    QTest::newRow("just below") << sLow << sHigh << "192.168.0.0" << false;
    QTest::newRow("next block up, lower last octet") << sLow << sHigh << "192.168.1.0" << false;
    QTest::newRow("single address itself") << "10.0.0.5"
                                           << ""
                                           << "10.0.0.5" << true;
    QTest::newRow("next to a single address") << "10.0.0.5"
                                              << ""
                                              << "10.0.0.6" << false;
    // The client text is read as numbers, so zero padding doesn't stop a match with 10.0.0.5.
    QTest::newRow("written with zeroes") << "10.0.0.5"
                                         << ""
                                         << "010.000.000.005" << true;
    QTest::newRow("unsigned across 128.0.0.0") << "127.255.255.255"
                                               << "128.0.0.1"
                                               << "128.0.0.0" << true;
    QTest::newRow("whole space, top address") << "0.0.0.0"
                                              << "255.255.255.255"
                                              << "255.255.255.255" << true;
    // A reversed range is still Valid, but nothing satisfies low <= ip <= high, so even its ends
    // are outside.
    QTest::newRow("low above high holds not even its ends") << "10.0.0.9"
                                                            << "10.0.0.1"
                                                            << "10.0.0.9" << false;
    QTest::newRow("low above high holds nothing between") << "10.0.0.9"
                                                          << "10.0.0.1"
                                                          << "10.0.0.5" << false;
    // Text that isn't four numbers never matches, even a range spanning the whole address space.
    QTest::newRow("empty text") << "0.0.0.0"
                                << "255.255.255.255"
                                << "" << false;
    QTest::newRow("five numbers") << "0.0.0.0"
                                  << "255.255.255.255"
                                  << "1.2.3.4.5" << false;
    QTest::newRow("host name") << "0.0.0.0"
                               << "255.255.255.255"
                               << "localhost" << false;
}

void tst_IPRanges::endsAreIncluded() {
    QFETCH(QString, sFrom);
    QFETCH(QString, sTo);
    QFETCH(QString, sIP);
    QFETCH(bool, bInside);

    clsIPRange objRange;
    objRange.Build(true, sFrom, sTo);
    // Asserting Valid first keeps a "not inside" result from being caused by a build that failed
    // to read.
    QVERIFY(objRange.Valid());
    QCOMPARE(objRange.IsInRange(sIP), bInside);
}

void tst_IPRanges::unreadableRangeFollowsTheOperatorsTick() {
    clsIPRange objRange;
    objRange.BuildFromString(u"1x,10.0.0.256"_s);

    objRange.SetEnabled(false);
    QCOMPARE(objRange.WriteToString(), u"0,10.0.0.256"_s);
    objRange.SetEnabled(true);
    QCOMPARE(objRange.WriteToString(), u"1x,10.0.0.256"_s);
}

// A range that was never built is invalid and disabled, with a null description. It still writes
// "0,", and a clone of it writes the same.
void tst_IPRanges::emptyRangeWritesNoAddress() {
    clsIPRange objRange;
    QVERIFY(!objRange.Valid());
    QVERIFY(!objRange.Enabled());
    QCOMPARE(objRange.Describe(), QString());
    QCOMPARE(objRange.WriteToString(), u"0,"_s);
    QVERIFY(!objRange.IsInRange(u"0.0.0.0"_s));
    QCOMPARE(objRange.Clone()->WriteToString(), u"0,"_s);
}

// Range IDs come from one counter shared by every range, and NextRangeID takes one from it. If
// sFirst is "ID7", the next four ranges built are ID8 to ID11, so no other range may be built
// between these lines.
void tst_IPRanges::everyRangeTakesTheNextID() {
    const QString sFirst = NextRangeID();
    clsIPRange objRange;
    const auto objClone = objRange.Clone();
    const auto colRanges = Read(WithNul(u"1,10.0.0.1~1,10.0.0.2"_s));

    // A positive number proves sFirst has the "ID<n>" form, so the expected IDs below can be
    // derived from it.
    QVERIFY(IDNumber(sFirst) > 0);
    // Clone makes one range of its own; each piece read makes one more.
    const QStringList arrExpected{
        u"ID"_s + QString::number(IDNumber(sFirst) + 1),
        u"ID"_s + QString::number(IDNumber(sFirst) + 2),
        u"ID"_s + QString::number(IDNumber(sFirst) + 3),
        u"ID"_s + QString::number(IDNumber(sFirst) + 4),
    };
    // The order is objRange, then its clone, then the two pieces read, matching the order they
    // were constructed in.
    QCOMPARE(QStringList({objRange.UniqueID(), objClone->UniqueID()}) + Keys(*colRanges),
             arrExpected);

    // Rebuilding in place by either method keeps the ID given at construction.
    objRange.Build(true, u"10.0.0.1"_s, QString());
    objRange.BuildFromString(u"0,10.0.0.2"_s);
    QCOMPARE(objRange.UniqueID(), arrExpected[0]);
}

// The rows include an unreadable piece and empty text, which Clone must also copy exactly.
void tst_IPRanges::cloneKeepsTheTextUnderANewID_data() {
    QTest::addColumn<QString>("sData");

    QTest::newRow("enabled range") << "1,10.0.0.1-10.0.0.9";
    QTest::newRow("disabled single address") << "0,10.0.0.5";
    QTest::newRow("unreadable") << "1,10.0.0.1.5-10.0.0.9";
    QTest::newRow("empty") << "";
}

void tst_IPRanges::cloneKeepsTheTextUnderANewID() {
    QFETCH(QString, sData);
    clsIPRange objRange;
    objRange.BuildFromString(sData);

    const auto objClone = objRange.Clone();
    // The clone writes exactly the text it was read from, including "" for the empty row, so it
    // carries the as-read text and not just the parsed parts.
    QCOMPARE(objClone->WriteToString(), sData);
    QCOMPARE(objClone->Valid(), objRange.Valid());
    QCOMPARE(objClone->Enabled(), objRange.Enabled());
    QVERIFY(objClone->UniqueID() != objRange.UniqueID());
}

// An address is blocked when any enabled, readable range holds it. Disabled and unreadable pieces
// are passed over, and the search goes on to later pieces.
void tst_IPRanges::addressIsBlocked_data() {
    QTest::addColumn<QString>("sRanges");
    QTest::addColumn<QString>("sIP");
    QTest::addColumn<bool>("bBlocked");

    QTest::newRow("no ranges") << ""
                               << "10.0.0.5" << false;
    QTest::newRow("inside an enabled range") << "1,10.0.0.1-10.0.0.9"
                                             << "10.0.0.9" << true;
    QTest::newRow("outside every range")
        << WithNul(u"1,10.0.0.1-10.0.0.9~1,10.0.0.20"_s) << "10.0.0.10" << false;
    QTest::newRow("inside a disabled range only") << "0,10.0.0.1-10.0.0.9"
                                                  << "10.0.0.5" << false;
    QTest::newRow("enabled range behind a disabled one")
        << WithNul(u"0,10.0.0.1-10.0.0.9~1,10.0.0.5"_s) << "10.0.0.5" << true;
    QTest::newRow("enabled range behind an unreadable one")
        << WithNul(u"1,10.0.0.256~1,10.0.0.1-10.0.0.9"_s) << "10.0.0.5" << true;
    QTest::newRow("client written with zeroes") << "1,10.0.0.5"
                                                << "010.0.0.005" << true;
    // An enabled range over the whole space still blocks nothing that isn't a four-number IPv4
    // text, such as an empty string, an IPv4-mapped IPv6 form or a host name.
    QTest::newRow("empty text") << "1,0.0.0.0-255.255.255.255"
                                << "" << false;
    QTest::newRow("IPv6 text") << "1,0.0.0.0-255.255.255.255"
                               << "::ffff:10.0.0.5" << false;
    QTest::newRow("host name") << "1,0.0.0.0-255.255.255.255"
                               << "localhost" << false;
}

void tst_IPRanges::addressIsBlocked() {
    QFETCH(QString, sRanges);
    QFETCH(QString, sIP);
    QFETCH(bool, bBlocked);

    // The collection is a temporary that lives only until the lookup returns.
    QCOMPARE(Read(sRanges)->AddressIsBlocked(sIP), bBlocked);
}

// Each row gives the stored text, the descriptions and flags expected after reading it, and the
// text BuildRegString should produce.
void tst_IPRanges::regStringRoundTrip_data() {
    QTest::addColumn<QString>("sStored");
    QTest::addColumn<QStringList>("arrDescribed");
    QTest::addColumn<QList<bool>>("arrEnabled");
    QTest::addColumn<QString>("sWritten");

    QTest::newRow("empty") << "" << QStringList() << QList<bool>() << "";
    const QString sTwo = WithNul(u"1,10.0.0.5~0,192.168.0.1-192.168.0.254"_s);
    QTest::newRow("two ranges") << sTwo
                                << QStringList{u"10.0.0.5"_s, u"192.168.0.1-192.168.0.254"_s}
                                << QList<bool>{true, false} << sTwo;
    QTest::newRow("addresses made canonical")
        << WithNul(u"0,010.0.0.5~1,10.0.0.9-010.0.0.1"_s)
        << QStringList{u"10.0.0.5"_s, u"10.0.0.9-10.0.0.1"_s} << QList<bool>{false, true}
        << WithNul(u"0,10.0.0.5~1,10.0.0.9-10.0.0.1"_s);
    const QString sUnreadable = WithNul(u"1,10.0.0.256~banned~0,1.2.3.4"_s);
    QTest::newRow("unreadable pieces kept in place")
        << sUnreadable << QStringList{u"10.0.0.256"_s, u"banned"_s, u"1.2.3.4"_s}
        << QList<bool>{true, false, false} << sUnreadable;
    // A lone code 0 gives two empty pieces, each a disabled range with a null description. Writing
    // joins them with one separator, which shows code 0 goes between pieces and not after each
    // one.
    QTest::newRow("code 0 alone: two empty pieces")
        << WithNul(u"~"_s) << QStringList{QString(), QString()} << QList<bool>{false, false}
        << WithNul(u"~"_s);
}

void tst_IPRanges::regStringRoundTrip() {
    QFETCH(QString, sStored);
    QFETCH(QStringList, arrDescribed);
    QFETCH(QList<bool>, arrEnabled);
    QFETCH(QString, sWritten);

    // Reading makes ranges canonical, and writing must then give sWritten exactly.
    const auto colRanges = Read(sStored);
    QCOMPARE(Descriptions(*colRanges), arrDescribed);
    QList<bool> arrReadEnabled;
    for (const auto& objRange : *colRanges)
        arrReadEnabled << objRange->Enabled();
    QCOMPARE(arrReadEnabled, arrEnabled);
    QCOMPARE(colRanges->BuildRegString(), sWritten);

    // Reading the written text again, and copying the collection, must both reproduce the same
    // string.
    const auto colReadAgain = Read(sWritten);
    const auto colCopy = CopyRanges(*colRanges);
    QCOMPARE(colReadAgain->BuildRegString(), sWritten);
    QCOMPARE(colCopy->BuildRegString(), sWritten);
    // Both the re-read ranges and the copies must be new ranges with their own IDs, none shared
    // with the original collection.
    for (const QString& sKey : Keys(*colReadAgain) + Keys(*colCopy))
        QVERIFY(!Keys(*colRanges).contains(sKey));
}

// Item and Remove take either a UniqueID or a 1-based position, so Item(2) is the second range,
// whose key is arrKeys[1].
void tst_IPRanges::itemAndRemove() {
    const auto colRanges = Read(WithNul(u"1,10.0.0.1~1,10.0.0.2~1,10.0.0.3~1,10.0.0.4"_s));
    const QStringList arrKeys = Keys(*colRanges);

    QCOMPARE(colRanges->Count(), 4);
    QCOMPARE(colRanges->Item(arrKeys[2]).Describe(), u"10.0.0.3"_s);
    QCOMPARE(colRanges->Item(2).UniqueID(), arrKeys[1]);

    colRanges->Remove(2);
    colRanges->Remove(arrKeys[3]);
    QCOMPARE(Descriptions(*colRanges), QStringList({u"10.0.0.1"_s, u"10.0.0.3"_s}));
    QCOMPARE(colRanges->Item(2).UniqueID(), arrKeys[2]);

    auto objNew = std::make_unique<clsIPRange>();
    objNew->Build(true, u"10.0.0.9"_s, QString());
    const QString sNewKey = objNew->UniqueID();
    // Add appends at the end and keeps the range's own ID, so it becomes position 3 after the two
    // removals.
    colRanges->Add(std::move(objNew));
    QCOMPARE(colRanges->Item(3).UniqueID(), sNewKey);
    QCOMPARE(colRanges->BuildRegString(), WithNul(u"1,10.0.0.1~1,10.0.0.3~1,10.0.0.9"_s));
}

void tst_IPRanges::missingKeysFailAndChangeNothing_data() {
    // A text is a UniqueID, a number a 1-based position.
    QTest::addColumn<QVariant>("vntKey");

    // Only two ranges are read in the test, so 3 is past the end. Positions start at 1, so 0 and
    // -1 are also misses.
    QTest::newRow("unknown ID") << QVariant(u"ID0"_s);
    QTest::newRow("empty key") << QVariant(QString());
    QTest::newRow("position 0") << QVariant(0);
    QTest::newRow("position past the end") << QVariant(3);
    QTest::newRow("negative position") << QVariant(-1);
}

void tst_IPRanges::missingKeysFailAndChangeNothing() {
    QFETCH(QVariant, vntKey);
    const QString sStored = WithNul(u"1,10.0.0.1~0,10.0.0.2"_s);
    const auto colRanges = Read(sStored);
    // A string variant means lookup by UniqueID. The int rows mean lookup by position.
    const bool bByKey = vntKey.typeId() == QMetaType::QString;

    // Runs the call and fails the test if nothing is thrown. When it throws, it checks that the
    // AppError carries KeyNotFound, the method named in sSource and the fixed description.
    const auto Expect = [](const QString& sSource, auto&& fnCall) {
        try {
            fnCall();
            QFAIL("no failure");
        } catch (const AppError& objError) {
            QCOMPARE(objError.Number(), AppError::KeyNotFound);
            QCOMPARE(objError.Source(), sSource);
            QCOMPARE(objError.Description(), u"Invalid procedure call or argument"_s);
        }
    };
    Expect(u"clsIPRanges.Item()"_s,
           [&] { bByKey ? colRanges->Item(vntKey.toString()) : colRanges->Item(vntKey.toInt()); });
    Expect(u"clsIPRanges.Remove()"_s, [&] {
        bByKey ? colRanges->Remove(vntKey.toString()) : colRanges->Remove(vntKey.toInt());
    });
    // Neither failed call may change the collection, so it must still write the text it was read
    // from.
    QCOMPARE(colRanges->BuildRegString(), sStored);
}

void tst_IPRanges::regStringSurvivesTheSettingsFile() {
    // The stored text includes "~~", an empty piece between two others, so five pieces in all must
    // survive storage, code 0 characters included.
    const QString sStored =
        WithNul(u"1,10.0.0.5~0,192.168.0.1-192.168.0.254~1,10.0.0.256~~0,1.2.3.4"_s);
    TestSettings objSettings;
    objSettings->SetBlockedIPs(Read(sStored)->BuildRegString());

    // The value is read back through OpenCopy rather than from objSettings itself, so the check
    // covers the stored string and not just a cached one.
    const QString sReadBack = objSettings.OpenCopy()->BlockedIPs();
    QCOMPARE(sReadBack, sStored);
    QCOMPARE(Read(sReadBack)->Count(), 5);
}

QTEST_GUILESS_MAIN(tst_IPRanges)
#include "tst_ip_ranges.moc"
