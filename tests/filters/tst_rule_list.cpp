/*
 * Tests clsFilterRules, an ordered collection that keeps each rule under the key it had when
 * added, and refuses a rule whose text equals either a stored key or a member's current unique ID.
 * Rule builds a rule of the kind named by the string's first character. Lettered fills a
 * collection with one-letter rules so that Order can spell their sequence as a word, and Keys and
 * KeyOf read the stored keys back. The cases cover adding, lookup, removal and moves by key or by
 * 1-based position, judging a server against the rules in order, and copying with CopyRules. Every
 * lookup failure is expected as a KeyNotFound AppError whose source names the method that failed.
 */
#include "filters/clsFilterRules.h"
#include "logging/AppError.h"
#include "tracker/clsServer.h"

#include <QtTest>

namespace {

// Picks the rule class from the first character of the text, then lets that object read the whole
// string, so the text must not be empty.
std::unique_ptr<IFilterRule> Rule(const QString& sRule) {
    std::unique_ptr<IFilterRule> objRule = CreateFilterRule(sRule.at(0));
    objRule->BuildFromString(sRule);
    return objRule;
}

// Rules named by one letter each, so an order reads as a word.
std::unique_ptr<clsFilterRules> Lettered(qint32 lCount) {
    auto colRules = std::make_unique<clsFilterRules>();
    for (qint32 l = 0; l < lCount; ++l) {
        // Letters count up from A, so Lettered(3) gives rules A, B and C; more than 26 would run
        // past Z.
        const QChar cLetter(u'A' + l);
        // Each rule string has the form 1|X|1|0|0|1|X and gives rule X the name X, so Order can
        // read the sequence back and KeyOf can find X's key.
        colRules->Add(Rule(QStringLiteral("1|") + cLetter + QStringLiteral("|1|0|0|1|") + cLetter));
    }
    return colRules;
}

// Concatenates the Name of every member in collection order, e.g. ABC for Lettered(3).
QString Order(const clsFilterRules& colRules) {
    QString sOrder;
    for (const auto& objMember : colRules)
        sOrder += objMember.objRule->Name();
    return sOrder;
}

// Returns the keys the members are stored under, in order; these stay as they were at Add even
// after a rule's UniqueID changes.
QStringList Keys(const clsFilterRules& colRules) {
    QStringList arrKeys;
    for (const auto& objMember : colRules)
        arrKeys << objMember.sKey;
    return arrKeys;
}

// Returns the key of the first member whose rule has this name, or an empty string when no name
// matches.
QString KeyOf(const clsFilterRules& colRules, const QString& sName) {
    for (const auto& objMember : colRules)
        if (objMember.objRule->Name() == sName)
            return objMember.sKey;
    return QString();
}

// Address and port are fixed, so the server name is the only thing that varies between judge rows.
std::unique_ptr<clsServer> Entry(const QString& sName) {
    auto objServer = std::make_unique<clsServer>();
    objServer->SetServerName(sName);
    objServer->SetIP(10, 0, 0, 1);
    objServer->SetPort(5500);
    return objServer;
}

// All lookup failures of the collection share this number and description; only the source, such
// as clsFilterRules.Item(), tells them apart.
void VerifyNotFound(const AppError& e, const QString& sSource) {
    QCOMPARE(e.Number(), AppError::KeyNotFound);
    QCOMPARE(e.Source(), sSource);
    QCOMPARE(e.Description(), "Invalid procedure call or argument");
}

} // namespace

// Each data-driven slot has a _data slot that QtTest runs first to supply its rows.
class tst_RuleList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addAppendsUnderTheRuleString();
    void addRefusesDuplicates_data();
    void addRefusesDuplicates();
    void itemTakesKeysAsText();
    void removeByKey_data();
    void removeByKey();
    void removeByPosition_data();
    void removeByPosition();
    void move_data();
    void move();
    void moveOfUnknownKeyFails();
    void keysStayWhenEnabledIsWritten();
    void judge_data();
    void judge();
    void judgeSeesEnabledWrittenAfterAdding();
    void copyClonesEveryRuleInOrder();
    void copyLeavesOutRulesThatBecameEqual();
};

void tst_RuleList::addAppendsUnderTheRuleString() {
    clsFilterRules colRules;
    QCOMPARE(colRules.Count(), 0);
    colRules.Add(Rule("3|5500|5500|0|1|Standard port"));
    colRules.Add(Rule("4|010.0.0.1|10.0.0.1|1|1|One"));
    colRules.Add(Rule("1|games"));
    QCOMPARE(colRules.Count(), 3);
    QCOMPARE(Keys(colRules), QStringList({"3|5500|5500|0|1|Standard port",
                                          "4|10.0.0.1|10.0.0.1|1|1|One", "1|games"}));
}

// Each row adds member, optionally disables it, then adds another rule; accepted says whether Add
// takes it. A rule that differs only in name, enabled flag or kind counts as new.
void tst_RuleList::addRefusesDuplicates_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("disableMember");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("accepted");

    const QString sNoGames = "1|games|1|0|0|1|No games";
    QTest::newRow("same rule string") << sNoGames << false << sNoGames << false;
    QTest::newRow("same address written another way")
        << "4|10.0.0.1|10.0.0.1|1|1|One" << false << "4|010.0.0.1|10.0.0.1|1|1|One" << false;
    QTest::newRow("same unreadable string") << "3|x|1|0|1|p" << false << "3|x|1|0|1|p" << false;
    QTest::newRow("differs only in name") << sNoGames << false << "1|games|1|0|0|1|Other" << true;
    QTest::newRow("differs only in enabled flag")
        << sNoGames << false << "1|games|1|0|0|0|No games" << true;
    QTest::newRow("same fields, other kind")
        << sNoGames << false << "2|games|1|0|0|1|No games" << true;
    // Once disabled, the member's current ID matches the added text, although its key still ends
    // in the enabled value 1.
    QTest::newRow("equals a member as it is now")
        << sNoGames << true << "1|games|1|0|0|0|No games" << false;
    // The added text equals the member's key, although the member's current ID no longer does.
    QTest::newRow("equals a member's key") << sNoGames << true << sNoGames << false;
}

void tst_RuleList::addRefusesDuplicates() {
    QFETCH(QString, member);
    QFETCH(bool, disableMember);
    QFETCH(QString, added);
    QFETCH(bool, accepted);

    clsFilterRules colRules;
    // The kind-5 rule goes first, so member is always the last entry and Keys(...).last() finds
    // it.
    colRules.Add(Rule("5|0|2|1|1|Quiet"));
    colRules.Add(Rule(member));
    if (disableMember)
        colRules.Item(Keys(colRules).last()).SetEnabled(false);
    const QStringList arrKeys = Keys(colRules);

    try {
        colRules.Add(Rule(added));
        QVERIFY(accepted);
        // A fresh rule built from the same text supplies the expected key, because Add stores the
        // normalised UniqueID and appends at the end.
        QCOMPARE(Keys(colRules), arrKeys + QStringList{Rule(added)->UniqueID()});
    } catch (const AppError& e) {
        QVERIFY(!accepted);
        QCOMPARE(e.Number(), AppError::DuplicateKey);
        QCOMPARE(e.Source(), "clsFilterRules.Add()");
        QCOMPARE(e.Description(),
                 "This key is already associated with an element of this collection");
        // A refused Add must leave the keys and their order exactly as before.
        QCOMPARE(Keys(colRules), arrKeys);
    }
}

// Item looks up by key only, so with one member the text 1 is not read as position 1.
void tst_RuleList::itemTakesKeysAsText() {
    clsFilterRules colRules;
    colRules.Add(Rule("3|5500|5500|0|1|Standard port"));
    try {
        colRules.Item("1");
        QFAIL("a key was taken as a position");
    } catch (const AppError& e) {
        VerifyNotFound(e, "clsFilterRules.Item()");
    }

    // A name rule read from "1" alone is not valid and is known by that text.
    colRules.Add(Rule("1"));
    // Item returns a reference to the stored rule itself, so its address equals the second
    // member's pointer.
    QCOMPARE(&colRules.Item("1"), (colRules.begin() + 1)->objRule.get());
}

// Remove(QString) treats its argument as a key only; the text 2 fails like an unknown key and
// leaves ABC in place.
void tst_RuleList::removeByKey_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("order");

    QTest::newRow("middle") << "1|B|1|0|0|1|B"
                            << "AC";
    QTest::newRow("first") << "1|A|1|0|0|1|A"
                           << "BC";
    QTest::newRow("unknown key") << "1|D|1|0|0|1|D"
                                 << "";
    QTest::newRow("position as text") << "2"
                                      << "";
}

void tst_RuleList::removeByKey() {
    QFETCH(QString, key);
    QFETCH(QString, order);

    const std::unique_ptr<clsFilterRules> colRules = Lettered(3);
    try {
        colRules->Remove(key);
        QCOMPARE(Order(*colRules), order);
    } catch (const AppError& e) {
        QVERIFY(order.isEmpty());
        VerifyNotFound(e, "clsFilterRules.Remove()");
        QCOMPARE(Order(*colRules), "ABC");
    }
}

// Positions are 1-based: 1 removes A and 3 removes C, while 0 or 4 on three rules throw
// KeyNotFound.
void tst_RuleList::removeByPosition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("order");

    QTest::newRow("first") << 1 << "BC";
    QTest::newRow("last") << 3 << "AB";
    QTest::newRow("zero") << 0 << "";
    QTest::newRow("past the end") << 4 << "";
}

void tst_RuleList::removeByPosition() {
    QFETCH(int, position);
    QFETCH(QString, order);

    const std::unique_ptr<clsFilterRules> colRules = Lettered(3);
    try {
        colRules->Remove(position);
        QCOMPARE(Order(*colRules), order);
    } catch (const AppError& e) {
        QVERIFY(order.isEmpty());
        VerifyNotFound(e, "clsFilterRules.Remove()");
        QCOMPARE(Order(*colRules), "ABC");
    }
}

// MoveUp moves a rule one place toward the front and MoveDown one place toward the back. At either
// end, or with a single rule, the order stays the same and nothing is thrown.
void tst_RuleList::move_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("order");

    QTest::newRow("third of five up") << 5 << "C" << true << "ACBDE";
    QTest::newRow("third of five down") << 5 << "C" << false << "ABDCE";
    QTest::newRow("second up to the front") << 5 << "B" << true << "BACDE";
    QTest::newRow("fourth down to the back") << 5 << "D" << false << "ABCED";
    QTest::newRow("first up") << 5 << "A" << true << "ABCDE";
    QTest::newRow("last down") << 5 << "E" << false << "ABCDE";
    QTest::newRow("single rule up") << 1 << "A" << true << "A";
    QTest::newRow("single rule down") << 1 << "A" << false << "A";
}

void tst_RuleList::move() {
    QFETCH(int, count);
    QFETCH(QString, moved);
    QFETCH(bool, up);
    QFETCH(QString, order);

    const std::unique_ptr<clsFilterRules> colByKey = Lettered(count);
    // The move is done first by key on one collection, then by position on a fresh one, and both
    // must give the same order.
    const QString sKey = KeyOf(*colByKey, moved);
    up ? colByKey->MoveUp(sKey) : colByKey->MoveDown(sKey);
    QCOMPARE(Order(*colByKey), order);
    // The moved rule keeps its key.
    QCOMPARE(colByKey->Item(sKey).Name(), moved);

    const std::unique_ptr<clsFilterRules> colByPosition = Lettered(count);
    // Maps the letter to its 1-based position, e.g. C gives 67 - 65 + 1 = 3.
    const qint32 lPosition = moved.at(0).unicode() - u'A' + 1;
    up ? colByPosition->MoveUp(lPosition) : colByPosition->MoveDown(lPosition);
    QCOMPARE(Order(*colByPosition), order);
}

// A failed move, by unknown key or by a position past the end, throws from the called method and
// leaves the order untouched.
void tst_RuleList::moveOfUnknownKeyFails() {
    const std::unique_ptr<clsFilterRules> colRules = Lettered(3);
    try {
        colRules->MoveUp(QStringLiteral("1|Z|1|0|0|1|Z"));
        QFAIL("an unknown key was moved");
    } catch (const AppError& e) {
        VerifyNotFound(e, "clsFilterRules.MoveUp()");
    }
    try {
        colRules->MoveDown(4);
        QFAIL("a position past the end was moved");
    } catch (const AppError& e) {
        VerifyNotFound(e, "clsFilterRules.MoveDown()");
    }
    QCOMPARE(Order(*colRules), "ABC");
}

// Writing Enabled changes a rule's UniqueID but not the key it is stored under. Lookups, moves and
// removal keep working through the old key, and the new ID is not a key.
void tst_RuleList::keysStayWhenEnabledIsWritten() {
    const std::unique_ptr<clsFilterRules> colRules = Lettered(3);
    const QStringList arrKeys = Keys(*colRules);
    const QString sKeyOfB = arrKeys[1];
    IFilterRule& objB = colRules->Item(sKeyOfB);

    objB.SetEnabled(false);
    QVERIFY(objB.UniqueID() != sKeyOfB);
    QCOMPARE(Keys(*colRules), arrKeys);
    QCOMPARE(&colRules->Item(sKeyOfB), &objB);
    QVERIFY_THROWS_EXCEPTION(AppError, colRules->Item(objB.UniqueID()));

    // B moves up to give BAC; two moves down then take it from first to last, through ABC to ACB.
    colRules->MoveUp(sKeyOfB);
    QCOMPARE(Order(*colRules), "BAC");
    colRules->MoveDown(sKeyOfB);
    colRules->MoveDown(sKeyOfB);
    QCOMPARE(Order(*colRules), "ACB");
    QCOMPARE(Keys(*colRules), QStringList({arrKeys[0], arrKeys[2], sKeyOfB}));

    // Toggling Enabled back and forth must not re-key the rule either; the original key still
    // removes it.
    objB.SetEnabled(true);
    objB.SetEnabled(false);
    colRules->Remove(sKeyOfB);
    QCOMPARE(Order(*colRules), "AC");
}

// In these rows the name ab is matched by the a and b rules but not by z. A third field of 0 lists
// the server and 1 blocks it, and the sixth field is the enabled flag.
void tst_RuleList::judge_data() {
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("filterDefault");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("filteredBy");

    const QString sListA = "1|a|0|0|0|1|List a";
    const QString sBlockB = "1|b|1|0|0|1|Block b";
    // When no rule decides, filterDefault true shows the server with an empty filteredBy, and
    // false hides it under Default Rule.
    QTest::newRow("empty list, list all") << QStringList() << "ab" << true << false << "";
    QTest::newRow("empty list, block all")
        << QStringList() << "ab" << false << true << "Default Rule";
    // The first enabled matching rule decides: listing on a wins over the later block on b, even
    // though the default would hide the server.
    QTest::newRow("list rule before block rule")
        << QStringList{sListA, sBlockB} << "ab" << false << false << "";
    QTest::newRow("block rule before list rule")
        << QStringList{sBlockB, sListA} << "ab" << true << true << "Block b";
    QTest::newRow("rule that does not match is passed")
        << QStringList{"1|z|0|0|0|1|List z", sBlockB} << "ab" << true << true << "Block b";
    QTest::newRow("disabled rule is skipped")
        << QStringList{"1|a|1|0|0|0|Off", "1|b|0|0|0|1|List b"} << "ab" << false << false << "";
    QTest::newRow("disabled rule leaves it to the default")
        << QStringList{"1|a|1|0|0|0|Off"} << "ab" << false << true << "Default Rule";
    QTest::newRow("no rule matches, list all")
        << QStringList{"1|z|1|0|0|1|Z"} << "ab" << true << false << "";
    QTest::newRow("no rule matches, block all")
        << QStringList{"1|z|0|0|0|1|Z"} << "ab" << false << true << "Default Rule";
}

void tst_RuleList::judge() {
    QFETCH(QStringList, rules);
    QFETCH(QString, name);
    QFETCH(bool, filterDefault);
    QFETCH(bool, hidden);
    QFETCH(QString, filteredBy);

    clsFilterRules colRules;
    for (const QString& sRule : rules)
        colRules.Add(Rule(sRule));
    // Judge reads the rules in collection order against a server built from the row's name.
    const ServerJudge::Verdict objVerdict = colRules.Judge(*Entry(name), filterDefault);
    QCOMPARE(objVerdict.bHidden, hidden);
    QCOMPARE(objVerdict.sFilteredBy, filteredBy);
}

// Judge reads Enabled from the stored rule at call time, so disabling the port rule after Add
// stops it from hiding the server.
void tst_RuleList::judgeSeesEnabledWrittenAfterAdding() {
    clsFilterRules colRules;
    colRules.Add(Rule("3|5500|5500|1|1|Standard port"));
    const std::unique_ptr<clsServer> objServer = Entry("Srv");
    QCOMPARE(colRules.Judge(*objServer, true).sFilteredBy, "Standard port");

    colRules.begin()->objRule->SetEnabled(false);
    QVERIFY(!colRules.Judge(*objServer, true).bHidden);
}

// CopyRules keys each clone by its current UniqueID, so the disabled Quiet rule appears with its
// enabled field 0. The clones are distinct objects from the originals.
void tst_RuleList::copyClonesEveryRuleInOrder() {
    clsFilterRules colRules;
    colRules.Add(Rule("1|games|1|0|0|1|No games"));
    colRules.Add(Rule("4|10.0.0.0|10.255.255.255|0|1|Ten"));
    colRules.Add(Rule("3|x|1|0|1|p"));
    colRules.Add(Rule("5|0|2|1|1|Quiet"));
    colRules.Item("5|0|2|1|1|Quiet").SetEnabled(false);

    const std::unique_ptr<clsFilterRules> colCopy = CopyRules(colRules);
    // The copy knows every rule by what it is now.
    QCOMPARE(Keys(*colCopy),
             QStringList({"1|games|1|0|0|1|No games", "4|10.0.0.0|10.255.255.255|0|1|Ten",
                          "3|x|1|0|1|p", "5|0|2|1|0|Quiet"}));
    // Walks both collections side by side, stopping at the copy's end; both hold four rules.
    for (auto itOriginal = colRules.begin(), itCopy = colCopy->begin(); itCopy != colCopy->end();
         ++itOriginal, ++itCopy)
        QVERIFY(itCopy->objRule != itOriginal->objRule);

    // Disabling a clone leaves the original enabled, so the copy shares no rule objects with it.
    colCopy->begin()->objRule->SetEnabled(false);
    QVERIFY(colRules.begin()->objRule->Enabled());
}

// Disabling the first games rule makes it equal the second, so the copy holds only one games entry
// even though the original kept two keys.
void tst_RuleList::copyLeavesOutRulesThatBecameEqual() {
    clsFilterRules colRules;
    colRules.Add(Rule("1|games|1|0|0|1|No games"));
    colRules.Add(Rule("1|games|1|0|0|0|No games"));
    colRules.Add(Rule("5|0|2|1|1|Quiet"));
    colRules.begin()->objRule->SetEnabled(false);

    const std::unique_ptr<clsFilterRules> colCopy = CopyRules(colRules);
    QCOMPARE(Keys(*colCopy), QStringList({"1|games|1|0|0|0|No games", "5|0|2|1|1|Quiet"}));
}

QTEST_GUILESS_MAIN(tst_RuleList)
#include "tst_rule_list.moc"
