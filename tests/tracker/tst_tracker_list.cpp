#include "TrackerFixture.h"

#include "filters/IFilterRule.h"
#include "logging/AppError.h"
#include "settings/clsSettings.h"

#include <QtTest>

namespace {

std::unique_ptr<clsServer> Entry(const QString& sName, quint16 nPort, qint32 lUsers = 1,
                                 clsServer::ServerTypes tType = clsServer::Registered) {
    auto objServer = std::make_unique<clsServer>();
    objServer->SetServerName(sName);
    objServer->SetIP(10, 0, 0, 1);
    objServer->SetPort(nPort);
    objServer->SetUserCount(lUsers);
    objServer->SetServerType(tType);
    return objServer;
}

// Walks the list in its current order, hidden entries included.
QStringList Names(const clsServers& objList) {
    QStringList arrNames;
    for (const auto& objServer : objList)
        arrNames << objServer->ServerName();
    return arrNames;
}

// The activity log's lines, without their timestamps.
QStringList Lines(const TrackerFixture& objFixture) {
    // Splits on CRLF and drops empty pieces.
    return objFixture.context.Activity.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class tst_TrackerList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void refreshMovesToTheEndAndAdjustsTotals();
    void positions_data();
    void positions();
    void hiddenEntriesStayButAreNotCounted();
    void newEntriesAreReported_data();
    void newEntriesAreReported();
    void expiryCountsMinuteBoundaries_data();
    void expiryCountsMinuteBoundaries();
    void removingIsQuietAndKeepsTotals();
    void itemAndHasKey();

private:
    std::unique_ptr<TrackerFixture> m_objFixture;
};

void tst_TrackerList::init() {
    // A fresh fixture per test keeps the clock, settings, log and view counters from leaking
    // between tests.
    m_objFixture = std::make_unique<TrackerFixture>();
    m_objFixture->settings->SetShowLogTimestamp(false);
}

void tst_TrackerList::refreshMovesToTheEndAndAdjustsTotals() {
    clsServers& objList = m_objFixture->context.Servers;
    objList.AddOrUpdate(Entry(QStringLiteral("A"), 1, 5));
    objList.AddOrUpdate(Entry(QStringLiteral("B"), 2, 1));
    objList.AddOrUpdate(Entry(QStringLiteral("C"), 3, 1));
    QCOMPARE(Names(objList), QStringList({"A", "B", "C"}));
    QCOMPARE(objList.Count(), 3);
    QCOMPARE(objList.UserCount(), 7);
    const int nLines = Lines(*m_objFixture).size();
    const int nAlerts = m_objFixture->view.nAlerts;

    // Refreshing A moves it to the end and replaces its users, so the total goes from 5 + 1 + 1 =
    // 7 to 8 + 1 + 1 = 10 while the count stays 3.
    objList.AddOrUpdate(Entry(QStringLiteral("A"), 1, 8));
    QCOMPARE(Names(objList), QStringList({"B", "C", "A"}));
    QCOMPARE(objList.Count(), 3);
    QCOMPARE(objList.UserCount(), 10);
    // A refresh adds no log line and raises no alert.
    QCOMPARE(Lines(*m_objFixture).size(), nLines);
    QCOMPARE(m_objFixture->view.nAlerts, nAlerts);
}

void tst_TrackerList::positions_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("1 on an empty list") << QStringList() << "X" << 1 << QStringList({"X"});
    QTest::newRow("2 on a list of one")
        << QStringList({"A"}) << "X" << 2 << QStringList({"A", "X"});
    QTest::newRow("1 on a list of two")
        << QStringList({"A", "B"}) << "X" << 1 << QStringList({"X", "A", "B"});
    // Positions are 1-based; a position past the end appends.
    QTest::newRow("beyond the end") << QStringList({"A"}) << "X" << 9 << QStringList({"A", "X"});
    QTest::newRow("refreshing the only entry at 1")
        << QStringList({"A"}) << "A" << 1 << QStringList({"A"});
    // A refreshed entry given position 1 moves to the front.
    QTest::newRow("refreshing the last entry at 1")
        << QStringList({"A", "B"}) << "B" << 1 << QStringList({"B", "A"});
}

void tst_TrackerList::positions() {
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(int, position);
    QFETCH(QStringList, after);

    clsServers objList;
    for (const QString& sName : before)
        objList.AddOrUpdate(Entry(sName, quint16(sName.at(0).unicode())));
    objList.AddOrUpdate(Entry(added, quint16(added.at(0).unicode())), qint16(position));
    QCOMPARE(Names(objList), after);
    QCOMPARE(objList.Count(), after.size());
}

void tst_TrackerList::hiddenEntriesStayButAreNotCounted() {
    clsServers& objList = m_objFixture->context.Servers;
    objList.AddOrUpdate(Entry(QStringLiteral("A"), 1, 5));
    // With the default rule set to hide, the next refresh of A is judged again and hidden.
    m_objFixture->settings->SetFilterDefault(false);

    // A refresh hidden by the rules lowers the totals and logs nothing.
    const int nLines = Lines(*m_objFixture).size();
    objList.AddOrUpdate(Entry(QStringLiteral("A"), 1, 5));
    QCOMPARE(objList.Count(), 0);
    QCOMPARE(objList.UserCount(), 0);
    // Count and UserCount skip hidden entries, but Size shows that A is still held.
    QCOMPARE(objList.Size(), 1);
    QCOMPARE(Lines(*m_objFixture).size(), nLines);

    m_objFixture->settings->SetFilterDefault(true);
    QCOMPARE(objList.Count(), 0); // cached until the rules are applied again
    // Makes every entry be judged again, which lists A with its 5 users, still without a log line.
    objList.NotifyFiltersChanged();
    QCOMPARE(objList.Count(), 1);
    QCOMPARE(objList.UserCount(), 5);
    QCOMPARE(Lines(*m_objFixture).size(), nLines);
}

void tst_TrackerList::newEntriesAreReported_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("listAll");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("alerts");

    QTest::newRow("registered") << int(clsServer::Registered) << true << QString()
                                << "Added Server: 'X' at 10.0.0.1" << 1;
    // Mirrored entries are logged but raise no alert; fake entries raise an alert but log nothing.
    QTest::newRow("mirrored: no alert")
        << int(clsServer::Mirrored) << true << QString() << "Added Server: 'X' at 10.0.0.1" << 0;
    QTest::newRow("fake: alert, no line")
        << int(clsServer::Fake) << true << QString() << QString() << 1;
    QTest::newRow("hidden by the default rule") << int(clsServer::Registered) << false << QString()
                                                << "Server 'X' was filtered [Default Rule]" << 0;
    QTest::newRow("hidden by a named rule")
        << int(clsServer::Registered) << true << "1|X|1|1|1|1|Spam"
        << "Server 'X' was filtered [Spam]" << 0;
    // A rule with a name shows it in brackets; a rule without one gives "filtered out" instead.
    QTest::newRow("hidden by a rule without a name")
        << int(clsServer::Registered) << true << "3|5500|5501|1|1|"
        << "Server 'X' was filtered out" << 0;
    // A rule that lists the entry overrides a default of hiding it.
    QTest::newRow("listed by a rule") << int(clsServer::Registered) << false << "1|X|0|1|1|1|Keep"
                                      << "Added Server: 'X' at 10.0.0.1" << 1;
    QTest::newRow("fake is never hidden")
        << int(clsServer::Fake) << false << "1|X|1|1|1|1|Spam" << QString() << 1;
}

void tst_TrackerList::newEntriesAreReported() {
    QFETCH(int, type);
    QFETCH(bool, listAll);
    QFETCH(QString, rule);
    QFETCH(QString, line);
    QFETCH(int, alerts);

    m_objFixture->settings->SetFilterDefault(listAll);
    if (!rule.isEmpty()) {
        // The kind of rule is chosen by the string's first character.
        auto objRule = CreateFilterRule(rule.front());
        objRule->BuildFromString(rule);
        QVERIFY(objRule->Valid());
        m_objFixture->context.Rules->Add(std::move(objRule));
    }
    clsServers& objList = m_objFixture->context.Servers;
    objList.AddOrUpdate(Entry(QStringLiteral("X"), 5500, 4, clsServer::ServerTypes(type)));
    QCOMPARE(Lines(*m_objFixture), line.isEmpty() ? QStringList() : QStringList(line));
    QCOMPARE(m_objFixture->view.nAlerts, alerts);
    // Lines starting with "Server" are the filtered cases, where the entry is hidden and not
    // counted.
    QCOMPARE(objList.Count(), line.startsWith(QStringLiteral("Server")) ? 0 : 1);

    // With new-entry alerts off, a second new entry adds no alert.
    m_objFixture->settings->SetAlertNew(false);
    objList.AddOrUpdate(Entry(QStringLiteral("Y"), 5501, 4, clsServer::ServerTypes(type)));
    QCOMPARE(m_objFixture->view.nAlerts, alerts);
}

void tst_TrackerList::expiryCountsMinuteBoundaries_data() {
    QTest::addColumn<QTime>("sweep");
    QTest::addColumn<bool>("expired");

    // Entries check in at 12:00:50 with a 10-minute expiry. At 12:09:59 nine minute boundaries
    // have passed and both entries stay. At 12:10:00 ten have passed, only 550 seconds later, and
    // the registered entry expires.
    QTest::newRow("nine boundaries") << QTime(12, 9, 59) << false;
    QTest::newRow("ten boundaries") << QTime(12, 10, 0) << true;
}

void tst_TrackerList::expiryCountsMinuteBoundaries() {
    QFETCH(QTime, sweep);
    QFETCH(bool, expired);

    m_objFixture->settings->SetExpireInterval(10);
    // Alerts for new entries are off, so any alert counted here comes from the expiry.
    m_objFixture->settings->SetAlertNew(false);
    clsServers& objList = m_objFixture->context.Servers;
    const QDate dtDay(2002, 3, 5);
    for (auto tType : {clsServer::Registered, clsServer::Fake}) {
        auto objServer = Entry(tType == clsServer::Fake ? QStringLiteral("F") : QStringLiteral("R"),
                               quint16(5500 + tType), 3, tType);
        objServer->LastCheckedIn = QDateTime(dtDay, QTime(12, 0, 50));
        objList.AddOrUpdate(std::move(objServer));
    }
    m_objFixture->clock.Set(QDateTime(dtDay, sweep));
    objList.ExpireServers();

    // The fake entry never expires.
    QCOMPARE(Names(objList), expired ? QStringList({"F"}) : QStringList({"R", "F"}));
    QCOMPARE(objList.Count(), expired ? 1 : 2);
    QCOMPARE(Lines(*m_objFixture).contains(QStringLiteral("Server at 10.0.0.1[R] has expired")),
             expired);
    // The expiry raises one alert even with new-entry alerts off.
    QCOMPARE(m_objFixture->view.nAlerts, expired ? 1 : 0);
}

void tst_TrackerList::removingIsQuietAndKeepsTotals() {
    clsServers& objList = m_objFixture->context.Servers;
    m_objFixture->settings->SetFilterDefault(false);
    // "Hidden" is added while the default hides, so it is held but never counted.
    objList.AddOrUpdate(Entry(QStringLiteral("Hidden"), 1, 5));
    m_objFixture->settings->SetFilterDefault(true);
    objList.AddOrUpdate(Entry(QStringLiteral("Listed"), 2, 3));
    const int nAlerts = m_objFixture->view.nAlerts;

    // Removing an entry that is not in the list changes nothing and does not throw.
    objList.Remove(*Entry(QStringLiteral("Absent"), 3));
    objList.Remove(*Entry(QStringLiteral("Hidden"), 1));
    QCOMPARE(m_objFixture->view.nAlerts, nAlerts);
    QCOMPARE(objList.Count(), 1);
    // Removing the hidden entry leaves the totals of the listed one as they were.
    QCOMPARE(objList.UserCount(), 3);
    QCOMPARE(Names(objList), QStringList({"Listed"}));
}

void tst_TrackerList::itemAndHasKey() {
    clsServers objList;
    objList.AddOrUpdate(Entry(QStringLiteral("A"), 1));
    objList.AddOrUpdate(Entry(QStringLiteral("B"), 2));
    // Item accepts either a key or a 1-based index.
    QCOMPARE(objList.Item(QStringLiteral("10.0.0.1:2")).ServerName(), QStringLiteral("B"));
    QCOMPARE(objList.Item(1).ServerName(), QStringLiteral("A"));
    QVERIFY(objList.HasKey(QStringLiteral("10.0.0.1:1")));
    QVERIFY(!objList.HasKey(QStringLiteral("10.0.0.1:3")));
    // An index past the end is not found.
    QVERIFY(!objList.HasKey(3));
    QVERIFY_THROWS_EXCEPTION(AppError, objList.Item(QStringLiteral("nope")));
    // An unknown key and index 0 both throw AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, objList.Item(0));
}

QTEST_GUILESS_MAIN(tst_TrackerList)
#include "tst_tracker_list.moc"
