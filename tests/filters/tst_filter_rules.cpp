/*
 * Checks the five filter rule kinds created from a one-character tag: how each reads its
 * pipe-separated stored string, writes it back, describes itself as a sentence, and matches a
 * server entry. A stored string that does not parse leaves the rule not valid, keeps that string
 * to write back unchanged, and makes the rule match nothing. Read turns a stored string into a
 * rule the way settings are loaded, and Entry builds a server for matching. Address rules are also
 * built directly, where text that is no address raises netquill::IPError and leaves an already
 * built rule as it was.
 */
#include "filters/IFilterRule.h"
#include "filters/clsFilterDesc.h"
#include "filters/clsFilterIP.h"
#include "filters/clsFilterName.h"
#include "filters/clsFilterPort.h"
#include "filters/clsFilterUserCount.h"
#include "tracker/clsServer.h"

#include <netquill/netquill.h>

#include <QtTest>

namespace {

// Creates the rule from the kind's first character, then parses the whole stored string; every
// caller passes a tag from 1 to 5, so a rule is always returned.
std::unique_ptr<IFilterRule> Read(const QString& sKind, const QString& sRule) {
    std::unique_ptr<IFilterRule> objRule = CreateFilterRule(sKind.at(0));
    objRule->BuildFromString(sRule);
    return objRule;
}

// Takes the kind from the stored string's own first character.
std::unique_ptr<IFilterRule> Read(const QString& sRule) {
    return Read(sRule.left(1), sRule);
}

std::unique_ptr<clsServer> Entry(const QString& sName, const QString& sDescription = QString()) {
    auto objServer = std::make_unique<clsServer>();
    objServer->SetServerName(sName);
    objServer->SetDescription(sDescription);
    objServer->SetIP(10, 0, 0, 1);
    objServer->SetPort(5500);
    return objServer;
}

} // namespace

class tst_FilterRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kindsByTag_data();
    void kindsByTag();
    void readAndWrite_data();
    void readAndWrite();
    void buildWritesFieldsInStoredOrder();
    void addressBuildRefusesWhatIsNoAddress_data();
    void addressBuildRefusesWhatIsNoAddress();
    void paddedAddressesShareIdentity();
    void sentences_data();
    void sentences();
    void textMatches_data();
    void textMatches();
    void numberMatches_data();
    void numberMatches();
    void addressMatches_data();
    void addressMatches();
    void addressMatchFailsOnEntryWithoutAddress();
    void writingEnabledChangesIdentity_data();
    void writingEnabledChangesIdentity();
    void cloneIsAnIndependentCopy_data();
    void cloneIsAnIndependentCopy();
};

// Tags 1 to 5 give name, description, port, address and user count rules; any other character
// gives no rule. Each row's fields are a valid stored string without its tag.
void tst_FilterRules::kindsByTag_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("fields");

    QTest::newRow("name") << "1"
                          << "games|1|0|0|1|No games";
    QTest::newRow("description") << "2"
                                 << "chat|0|1|1|1|Chat only";
    QTest::newRow("port") << "3"
                          << "5500|5500|0|1|Standard port";
    QTest::newRow("address") << "4"
                             << "192.168.0.0|192.168.255.255|1|0|LAN";
    QTest::newRow("user count") << "5"
                                << "0|2|1|1|Quiet";
    QTest::newRow("zero") << "0" << QString();
    QTest::newRow("six") << "6" << QString();
    QTest::newRow("letter") << "a" << QString();
    QTest::newRow("separator") << "|" << QString();
}

void tst_FilterRules::kindsByTag() {
    QFETCH(QString, tag);
    QFETCH(QString, fields);

    // A freshly created rule is not valid, disabled, unnamed and writes an empty string, and a
    // clone of it writes the same.
    std::unique_ptr<IFilterRule> objRule = CreateFilterRule(tag.at(0));
    if (fields.isEmpty()) {
        QVERIFY(!objRule);
        return;
    }
    QVERIFY(objRule);
    QVERIFY(!objRule->Valid());
    QVERIFY(!objRule->Enabled());
    QVERIFY(objRule->Name().isEmpty());
    QCOMPARE(objRule->WriteToString(), QString());
    QCOMPARE(objRule->Clone()->WriteToString(), QString());

    // The first field is not read: each kind writes its own tag.
    objRule->BuildFromString("x|" + fields);
    QVERIFY(objRule->Valid());
    QCOMPARE(objRule->WriteToString(), tag + '|' + fields);
}

// A flag is true only for exactly 1, so True and -1 are written back as 0, and empty flags as 0.
// Numbers may carry spaces and a sign but must be whole and fit in 32 bits: +5500 becomes 5500 and
// -0 becomes 0, while 2147483648, 55.5, a word or an empty number make the rule not valid. Padded,
// space-wrapped addresses are written in canonical form. Text rules need seven fields and number
// rules six; extra fields are dropped.
void tst_FilterRules::readAndWrite_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("block");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("written");

    QTest::newRow("name rule") << "1"
                               << "1|games|1|0|0|1|No games" << true << "No games" << true << true
                               << "1|games|1|0|0|1|No games";
    QTest::newRow("port rule") << "3"
                               << "3|5500|5500|0|1|Standard port" << true << "Standard port"
                               << false << true << "3|5500|5500|0|1|Standard port";
    QTest::newRow("disabled address rule")
        << "4"
        << "4|192.168.0.0|192.168.255.255|1|0|LAN" << true << "LAN" << true << false
        << "4|192.168.0.0|192.168.255.255|1|0|LAN";
    QTest::newRow("empty fields") << "2"
                                  << "2||||||" << true << "" << false << false << "2||0|0|0|0|";
    QTest::newRow("extra fields ignored") << "1"
                                          << "1|games|1|0|0|1|No games|extra" << true << "No games"
                                          << true << true << "1|games|1|0|0|1|No games";
    QTest::newRow("True is not a flag")
        << "1"
        << "1|games|True|0|0|True|n" << true << "n" << false << false << "1|games|0|0|0|0|n";
    QTest::newRow("-1 is not a flag")
        << "5"
        << "5|0|2|-1|-1|n" << true << "n" << false << false << "5|0|2|0|0|n";
    QTest::newRow("padded addresses made canonical")
        << "4"
        << "4|010.000.000.001| 10.0.0.9 |1|1|One" << true << "One" << true << true
        << "4|10.0.0.1|10.0.0.9|1|1|One";
    QTest::newRow("number with spaces and signs")
        << "3"
        << "3| +5500 |-0|0|1|p" << true << "p" << false << true << "3|5500|0|0|1|p";
    QTest::newRow("widest numbers") << "5"
                                    << "5|-2147483648|2147483647|0|1|All" << true << "All" << false
                                    << true << "5|-2147483648|2147483647|0|1|All";

    // Not valid: nothing is read, and the string is written back untouched.
    QTest::newRow("too few text fields")
        << "1"
        << "1|games|1|0" << false << "" << false << false << "1|games|1|0";
    QTest::newRow("too few number fields")
        << "3"
        << "3|5500|5500|0|1" << false << "" << false << false << "3|5500|5500|0|1";
    QTest::newRow("no separator") << "5"
                                  << "5" << false << "" << false << false << "5";
    QTest::newRow("empty string") << "1"
                                  << "" << false << "" << false << false << "";
    QTest::newRow("word for a number")
        << "3"
        << "3|abc|5500|0|1|p" << false << "" << false << false << "3|abc|5500|0|1|p";
    QTest::newRow("empty number") << "5"
                                  << "5|1||0|1|u" << false << "" << false << false << "5|1||0|1|u";
    QTest::newRow("number above 32 bits")
        << "3"
        << "3|2147483648|1|0|1|p" << false << "" << false << false << "3|2147483648|1|0|1|p";
    QTest::newRow("number below 32 bits")
        << "5"
        << "5|-2147483649|1|0|1|u" << false << "" << false << false << "5|-2147483649|1|0|1|u";
    QTest::newRow("fraction") << "3"
                              << "3|55.5|60|0|1|p" << false << "" << false << false
                              << "3|55.5|60|0|1|p";
    QTest::newRow("octet above 255") << "4"
                                     << "4|300.1.1.1|10.0.0.1|1|1|x" << false << "" << false
                                     << false << "4|300.1.1.1|10.0.0.1|1|1|x";
    QTest::newRow("three octets") << "4"
                                  << "4|10.0.0.1|1.2.3|1|1|x" << false << "" << false << false
                                  << "4|10.0.0.1|1.2.3|1|1|x";
}

void tst_FilterRules::readAndWrite() {
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(bool, valid);
    QFETCH(QString, name);
    QFETCH(bool, block);
    QFETCH(bool, enabled);
    QFETCH(QString, written);

    const std::unique_ptr<IFilterRule> objRule = Read(kind, stored);
    QCOMPARE(objRule->Valid(), valid);
    QCOMPARE(objRule->Name(), name);
    QCOMPARE(objRule->Block(), block);
    QCOMPARE(objRule->Enabled(), enabled);
    QCOMPARE(objRule->WriteToString(), written);
    // UniqueID equals the written string, so rules stored alike share one identity.
    QCOMPARE(objRule->UniqueID(), written);
    // Saving again reproduces what was saved.
    QCOMPARE(Read(kind, written)->WriteToString(), written);
}

// Build takes match case before block and exact, but the stored string keeps text, block, exact,
// match case, enabled, name: match case true, block false, exact true become 0|1|1. Port, address
// and user count rules take low, high, block, enabled, name, and no bounds are checked here, so -3
// users is kept.
void tst_FilterRules::buildWritesFieldsInStoredOrder() {
    clsFilterName objName;
    objName.Build("games", /*bMatchCase*/ true, /*bBlock*/ false, /*bExactMatch*/ true,
                  /*bEnabled*/ true, "Exact games");
    QVERIFY(objName.Valid());
    QCOMPARE(objName.WriteToString(), "1|games|0|1|1|1|Exact games");

    clsFilterDesc objDesc;
    objDesc.Build("chat", false, true, false, false, "No chat");
    QCOMPARE(objDesc.WriteToString(), "2|chat|1|0|0|0|No chat");

    // Bounds are kept in the order given.
    clsFilterPort objPort;
    objPort.Build(5999, 5000, true, false, "Odd ports");
    QCOMPARE(objPort.WriteToString(), "3|5999|5000|1|0|Odd ports");

    clsFilterIP objIP;
    objIP.Build("10.0.0.0", "10.255.255.255", false, true, "Ten");
    QCOMPARE(objIP.WriteToString(), "4|10.0.0.0|10.255.255.255|0|1|Ten");

    clsFilterUserCount objUsers;
    objUsers.Build(-3, 2, true, true, "Empty");
    QCOMPARE(objUsers.WriteToString(), "5|-3|2|1|1|Empty");
}

// Each row names the string that fails to parse as it appears in the report, upper-cased, so
// tracker.example is reported as TRACKER.EXAMPLE; either bound alone can be the one refused.
void tst_FilterRules::addressBuildRefusesWhatIsNoAddress_data() {
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("refused");

    QTest::newRow("octet above 255") << "300.1.1.1"
                                     << "10.0.0.1"
                                     << "300.1.1.1";
    QTest::newRow("three octets") << "10.0.0.1"
                                  << "1.2.3"
                                  << "1.2.3";
    QTest::newRow("empty") << ""
                           << "10.0.0.1"
                           << "";
    QTest::newRow("host name") << "10.0.0.1"
                               << "tracker.example"
                               << "TRACKER.EXAMPLE";
}

void tst_FilterRules::addressBuildRefusesWhatIsNoAddress() {
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QString, refused);

    // A rule that has never been built stays not valid and writes an empty string when its first
    // Build throws.
    clsFilterIP objFresh;
    try {
        objFresh.Build(low, high, true, true, "Bad");
        QFAIL("an address that does not parse was accepted");
    } catch (const netquill::IPError& e) {
        QCOMPARE(e.number(), 0x80040000u);
        QCOMPARE(QString::fromStdString(e.source()), "clsIP.BuildFromString()");
        QCOMPARE(QString::fromStdString(e.description()),
                 "Could not build an IP address from the string " + refused);
    }
    QVERIFY(!objFresh.Valid());
    QCOMPARE(objFresh.WriteToString(), QString());

    // A rule already built keeps what it had.
    clsFilterIP objBuilt;
    objBuilt.Build("1.1.1.1", "1.1.1.1", false, true, "Good");
    // The failing Build also passes enabled false, so the enabled 1 still written below shows no
    // field was taken from it.
    QVERIFY_THROWS_EXCEPTION(netquill::IPError, objBuilt.Build(low, high, true, false, "Bad"));
    QVERIFY(objBuilt.Valid());
    QCOMPARE(objBuilt.WriteToString(), "4|1.1.1.1|1.1.1.1|0|1|Good");
}

void tst_FilterRules::paddedAddressesShareIdentity() {
    clsFilterIP objPadded;
    objPadded.Build("010.000.000.001", "010.000.000.001", true, true, "One");
    QCOMPARE(objPadded.WriteToString(), "4|10.0.0.1|10.0.0.1|1|1|One");

    clsFilterIP objPlain;
    clsFilterIP objHalfPadded;
    objPlain.Build("10.0.0.1", "10.0.0.1", true, true, "One");
    objHalfPadded.Build("010.0.0.1", "010.0.0.1", true, true, "One");
    QCOMPARE(objHalfPadded.UniqueID(), objPlain.UniqueID());
}

void tst_FilterRules::sentences_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("name equals matching case")
        << "1|games|1|1|1|1|n"
        << "Block servers if the Name  is games ( match  case)";
    QTest::newRow("description contains ignoring case")
        << "2|Hotline|0|0|0|1|n"
        << "List servers if the Description  contains Hotline ( ignore  case)";
    QTest::newRow("one port") << "3|5500|5500|0|1|Standard port"
                              << "List servers if the Port is 5500";
    QTest::newRow("port range") << "3|5000|5999|1|1|p"
                                << "Block servers if the Port is between 5000 and 5999";
    QTest::newRow("user count range") << "5|0|2|1|1|Quiet"
                                      << "Block servers if the User Count is between 0 and 2";
    QTest::newRow("reversed user counts") << "5|9|1|0|1|u"
                                          << "List servers if the User Count is between 9 and 1";
    QTest::newRow("address range")
        << "4|10.0.0.0|10.255.255.255|1|1|Ten"
        << "Block servers if the IP Address is between 10.0.0.0 and 10.255.255.255";
    QTest::newRow("one address written two ways") << "4|010.0.0.1|10.0.0.1|0|1|One"
                                                  << "List servers if the IP Address is 10.0.0.1";
}

void tst_FilterRules::sentences() {
    QFETCH(QString, rule);
    QFETCH(QString, sentence);

    QCOMPARE(Read(rule)->Description(), sentence);
}

// A match is reported regardless of the enabled and block flags, so a disabled rule still matches.
// Contains with empty text matches any name, while equals with empty text matches only an empty
// description. Case folding covers accented letters, so CAFÉ is found in Le café; a name rule
// reads only the name and a description rule only the description. A rule that is not valid never
// matches.
void tst_FilterRules::textMatches_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("matches");

    QTest::newRow("empty contains matches any name") << "1||1|0|1|1|n"
                                                     << "Anything"
                                                     << "" << true;
    QTest::newRow("contains ignoring case") << "1|GAMES|1|0|0|1|n"
                                            << "Big Games Net"
                                            << "" << true;
    QTest::newRow("contains matching case") << "1|GAMES|1|0|1|1|n"
                                            << "Big Games Net"
                                            << "" << false;
    QTest::newRow("equals matching case") << "1|Games|1|1|1|1|n"
                                          << "games"
                                          << "" << false;
    QTest::newRow("equals ignoring case") << "1|Games|1|1|0|1|n"
                                          << "games"
                                          << "" << true;
    QTest::newRow("equals needs the whole name") << "1|Games|1|1|0|1|n"
                                                 << "Big Games"
                                                 << "" << false;
    QTest::newRow("accented letters ignoring case") << "1|CAFÉ|1|0|0|1|n"
                                                    << "Le café"
                                                    << "" << true;
    QTest::newRow("empty equals matches empty description") << "2||1|1|1|1|n"
                                                            << "Srv"
                                                            << "" << true;
    QTest::newRow("empty equals skips a description") << "2||1|1|1|1|n"
                                                      << "Srv"
                                                      << "chat" << false;
    QTest::newRow("description rule reads the description") << "2|chat|1|0|0|1|n"
                                                            << "chat"
                                                            << "games" << false;
    QTest::newRow("name rule reads the name") << "1|chat|1|0|0|1|n"
                                              << "games"
                                              << "chat" << false;
    QTest::newRow("disabled rule still matches") << "1|games|1|0|0|0|n"
                                                 << "games"
                                                 << "" << true;
    QTest::newRow("rule that is not valid") << "1|games|1|0"
                                            << "games"
                                            << "" << false;
}

void tst_FilterRules::textMatches() {
    QFETCH(QString, rule);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, matches);

    QCOMPARE(Read(rule)->CheckForMatch(*Entry(name, description)), matches);
}

// Bounds are inclusive, so both 5000 and 5999 match 5000 to 5999. Reversed bounds match nothing,
// not even a value equal to an end. A user count of 65535 still matches a high bound of
// 2147483647.
void tst_FilterRules::numberMatches_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("users");
    QTest::addColumn<bool>("matches");

    QTest::newRow("one port, that port") << "3|5500|5500|0|1|p" << 5500 << 0 << true;
    QTest::newRow("one port, the next") << "3|5500|5500|0|1|p" << 5501 << 0 << false;
    QTest::newRow("range, low end") << "3|5000|5999|0|1|p" << 5000 << 0 << true;
    QTest::newRow("range, high end") << "3|5000|5999|0|1|p" << 5999 << 0 << true;
    QTest::newRow("range, below") << "3|5000|5999|0|1|p" << 4999 << 0 << false;
    QTest::newRow("range, above") << "3|5000|5999|0|1|p" << 6000 << 0 << false;
    QTest::newRow("reversed, between") << "3|6000|5000|0|1|p" << 5500 << 0 << false;
    QTest::newRow("reversed, an end") << "3|6000|5000|0|1|p" << 6000 << 0 << false;
    QTest::newRow("users, none") << "5|0|2|1|1|u" << 5500 << 0 << true;
    QTest::newRow("users, high end") << "5|0|2|1|1|u" << 5500 << 2 << true;
    QTest::newRow("users, above") << "5|0|2|1|1|u" << 5500 << 3 << false;
    QTest::newRow("users rule reads users") << "5|5500|5500|1|1|u" << 5500 << 0 << false;
    QTest::newRow("highest user count") << "5|65535|2147483647|1|1|u" << 5500 << 65535 << true;
    QTest::newRow("rule that is not valid") << "3|x|5500|0|1|p" << 5500 << 0 << false;
}

void tst_FilterRules::numberMatches() {
    QFETCH(QString, rule);
    QFETCH(int, port);
    QFETCH(int, users);
    QFETCH(bool, matches);

    const std::unique_ptr<clsServer> objServer = Entry("Srv");
    // Only the port and user count change per row; Entry supplies the name and address.
    objServer->SetPort(port);
    objServer->SetUserCount(users);
    QCOMPARE(Read(rule)->CheckForMatch(*objServer), matches);
}

void tst_FilterRules::addressMatches_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("matches");

    QTest::newRow("range, low end") << "4|10.0.0.0|10.255.255.255|1|1|a"
                                    << "10.0.0.0" << true;
    QTest::newRow("range, high end") << "4|10.0.0.0|10.255.255.255|1|1|a"
                                     << "10.255.255.255" << true;
    QTest::newRow("range, below") << "4|10.0.0.0|10.255.255.255|1|1|a"
                                  << "9.255.255.255" << false;
    QTest::newRow("range, above") << "4|10.0.0.0|10.255.255.255|1|1|a"
                                  << "11.0.0.0" << false;
    QTest::newRow("one address") << "4|10.0.0.1|10.0.0.1|1|1|a"
                                 << "10.0.0.1" << true;
    QTest::newRow("one address, the next") << "4|10.0.0.1|10.0.0.1|1|1|a"
                                           << "10.0.0.2" << false;
    QTest::newRow("upper half compares unsigned") << "4|128.0.0.0|255.255.255.255|1|1|a"
                                                  << "200.1.1.1" << true;
    QTest::newRow("lower half below the upper") << "4|128.0.0.0|255.255.255.255|1|1|a"
                                                << "1.1.1.1" << false;
    QTest::newRow("reversed") << "4|10.0.0.9|10.0.0.1|1|1|a"
                              << "10.0.0.5" << false;
    QTest::newRow("rule that is not valid") << "4|10.0.0.1|x|1|1|a"
                                            << "10.0.0.1" << false;
}

void tst_FilterRules::addressMatches() {
    QFETCH(QString, rule);
    QFETCH(QString, address);
    QFETCH(bool, matches);

    const std::unique_ptr<clsServer> objServer = Entry("Srv");
    // Every row gives four dotted numbers from 0 to 255, so each octet fits quint8 unchanged.
    const QStringList arrOctets = address.split('.');
    objServer->SetIP(quint8(arrOctets[0].toUInt()), quint8(arrOctets[1].toUInt()),
                     quint8(arrOctets[2].toUInt()), quint8(arrOctets[3].toUInt()));
    QCOMPARE(Read(rule)->CheckForMatch(*objServer), matches);
}

// An entry whose address text does not parse makes an address rule throw IPError while matching,
// rather than report no match.
void tst_FilterRules::addressMatchFailsOnEntryWithoutAddress() {
    const std::unique_ptr<clsServer> objServer = Entry("Srv");
    objServer->SetIPString("not an address");
    QVERIFY_THROWS_EXCEPTION(netquill::IPError,
                             Read("4|0.0.0.0|255.255.255.255|1|1|a")->CheckForMatch(*objServer));
}

// SetEnabled rewrites the enabled field, so UniqueID changes with it. A rule that is not valid
// reports the new flag but keeps writing its stored string unchanged.
void tst_FilterRules::writingEnabledChangesIdentity_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("written");

    QTest::newRow("text rule") << "2|chat|1|0|0|1|n" << false << "2|chat|1|0|0|0|n";
    QTest::newRow("number rule") << "3|5500|5500|0|0|p" << true << "3|5500|5500|0|1|p";
    QTest::newRow("address rule") << "4|1.2.3.4|1.2.3.4|1|1|a" << false
                                  << "4|1.2.3.4|1.2.3.4|1|0|a";
    // What the operator stored is kept whole.
    QTest::newRow("rule that is not valid") << "5|a|b|1|1|u" << true << "5|a|b|1|1|u";
}

void tst_FilterRules::writingEnabledChangesIdentity() {
    QFETCH(QString, rule);
    QFETCH(bool, enabled);
    QFETCH(QString, written);

    const std::unique_ptr<IFilterRule> objRule = Read(rule);
    objRule->SetEnabled(enabled);
    QCOMPARE(objRule->Enabled(), enabled);
    QCOMPARE(objRule->UniqueID(), written);
}

void tst_FilterRules::cloneIsAnIndependentCopy_data() {
    QTest::addColumn<QString>("rule");

    QTest::newRow("name rule") << "1|games|1|0|0|1|No games";
    QTest::newRow("description rule") << "2|chat|0|1|1|0|Chat";
    QTest::newRow("port rule") << "3|5000|5999|1|1|p";
    QTest::newRow("address rule") << "4|010.0.0.1|10.0.0.9|1|1|a";
    QTest::newRow("user count rule") << "5|0|2|1|1|u";
    // Only one field follows the tag, so this rule is not valid and its clone must be too.
    QTest::newRow("rule that is not valid") << "4|10.0.0.1";
}

// A clone starts with the same identity, validity, description and match result. Flipping its
// enabled flag must leave the original's identity unchanged, so the copy does not write through to
// the original.
void tst_FilterRules::cloneIsAnIndependentCopy() {
    QFETCH(QString, rule);

    const std::unique_ptr<IFilterRule> objRule = Read(rule);
    const QString sIdentity = objRule->UniqueID();
    const std::unique_ptr<IFilterRule> objCopy = objRule->Clone();
    QCOMPARE(objCopy->UniqueID(), sIdentity);
    QCOMPARE(objCopy->Valid(), objRule->Valid());
    QCOMPARE(objCopy->Description(), objRule->Description());
    QCOMPARE(objCopy->CheckForMatch(*Entry("games")), objRule->CheckForMatch(*Entry("games")));

    objCopy->SetEnabled(!objCopy->Enabled());
    QCOMPARE(objRule->UniqueID(), sIdentity);
}

// Runs under a QCoreApplication without widgets; rules and entries need no GUI.
QTEST_GUILESS_MAIN(tst_FilterRules)
#include "tst_filter_rules.moc"
