/*
 * Exercises the tracker's logging on a fresh TrackerFixture for each test. It covers the activity
 * text, its EntryAdded signal and the display log file, with each category shown or hidden by its
 * clsSettings switch. It also covers the server and hit files that clsLog stamps with the
 * fixture's manual clock, the single report when the log folder cannot be written, and
 * ComposeErrorReport's text. Settings take effect on the next write, so each test sets switches
 * before writing.
 */
#include "ManualClock.h"
#include "TrackerFixture.h"

#include "logging/AppError.h"
#include "logging/ErrorReporter.h"
#include "settings/clsSettings.h"

#include <QFile>
#include <QtTest>

namespace {

// Returns an empty array for a missing file, so checks on a log that was never written read as
// empty.
QByteArray FileText(const QString& sPath) {
    QFile objFile(sPath);
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

using ShowSetter = void (clsSettings::*)(bool);

} // namespace

class tst_Logging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void categories_data();
    void categories();
    void linesAreJoinedAndStamped();
    void longTextIsCut();
    void serverAndHitLogLines();
    void unwritableFolderIsReportedOnce();
    void errorReport_data();
    void errorReport();

private:
    // Rebuilt in init, so no settings, clock or log text carry over between tests or data rows.
    std::unique_ptr<TrackerFixture> m_objFixture;
};

void tst_Logging::init() {
    m_objFixture = std::make_unique<TrackerFixture>();
}

void tst_Logging::categories_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<ShowSetter>("setter");

    // Each category is paired with the setting that hides it; a null setter marks a value that no
    // setting controls.
    QTest::newRow("ServerAdd") << int(ServerAdd) << &clsSettings::SetShowLogServerAdd;
    QTest::newRow("ServerExpire") << int(ServerExpire) << &clsSettings::SetShowLogServerExpire;
    QTest::newRow("ListReq") << int(ListReq) << &clsSettings::SetShowLogListReq;
    QTest::newRow("Mirrors") << int(Mirrors) << &clsSettings::SetShowLogMirrors;
    QTest::newRow("ServerFiltered")
        << int(ServerFiltered) << &clsSettings::SetShowLogServerFiltered;
    QTest::newRow("BadPass") << int(BadPass) << &clsSettings::SetShowLogBadPass;
    QTest::newRow("0: never") << 0 << ShowSetter();
    QTest::newRow("7: never") << 7 << ShowSetter();
}

void tst_Logging::categories() {
    QFETCH(int, category);
    QFETCH(ShowSetter, setter);

    clsSettings& objSettings = *m_objFixture->settings;
    // Display logging on and timestamps off, so the display file holds exactly the line written,
    // ending in CRLF.
    objSettings.SetDoDisplayLogging(true);
    objSettings.SetShowLogTimestamp(false);
    ActivityLog& objActivity = m_objFixture->context.Activity;
    const QString sDisplayLog = m_objFixture->context.Log.WindowLogPath();

    objActivity.AddLogLine(QStringLiteral("shown"), category);
    // A pointer-to-member is false only when null. Rows with a real category first check that the
    // line shows by default, then switch that category off.
    if (setter) {
        QCOMPARE(objActivity.Text(), QStringLiteral("shown"));
        QCOMPARE(FileText(sDisplayLog), QByteArray("shown\r\n"));
        (objSettings.*setter)(false);
    }
    // The second line must reach neither the activity text nor the file: for known categories
    // because their switch is now off, and for 0 and 7 in any case.
    objActivity.AddLogLine(QStringLiteral("hidden"), category);
    QVERIFY(!objActivity.Text().contains(QStringLiteral("hidden")));
    QVERIFY(!FileText(sDisplayLog).contains("hidden"));
}

void tst_Logging::linesAreJoinedAndStamped() {
    ActivityLog& objActivity = m_objFixture->context.Activity;
    QSignalSpy objAdded(&objActivity, &ActivityLog::EntryAdded);
    // The manual clock fixes the stamp, which is written day first, then month, year and 24-hour
    // time, followed by a space.
    m_objFixture->clock.Set(QDateTime(QDate(2002, 3, 5), QTime(14, 7, 9)));
    objActivity.AddLogLine(QStringLiteral("first"), ServerAdd);
    // Stamps are added per line at write time, so switching them off leaves the first line
    // stamped.
    m_objFixture->settings->SetShowLogTimestamp(false);
    objActivity.AddLogLine(QStringLiteral("second"), ListReq);
    QCOMPARE(objActivity.Text(), QStringLiteral("05/03/2002 14:07:09 first\r\nsecond"));
    QCOMPARE(objAdded.size(), 2);
    // EntryAdded carries the new line and a flag; the flag is false here and true once text has
    // been cut.
    QCOMPARE(objAdded.at(1), QVariantList({QStringLiteral("second"), false}));
    QVERIFY(!QFile::exists(m_objFixture->context.Log.WindowLogPath())); // display log is off
}

void tst_Logging::longTextIsCut() {
    ActivityLog& objActivity = m_objFixture->context.Activity;
    m_objFixture->settings->SetShowLogTimestamp(false);
    QSignalSpy objAdded(&objActivity, &ActivityLog::EntryAdded);

    // 29998 copies of a plus z make a 29999-character line; CRLF and b bring the text to 29999 + 2
    // + 1 = 30002, still uncut.
    objActivity.AddLogLine(QString(29998, QLatin1Char('a')) + QLatin1Char('z'), ServerAdd);
    objActivity.AddLogLine(QStringLiteral("b"), ServerAdd); // 30002 characters, not cut before
    QCOMPARE(objActivity.Text().size(), 30002);
    // The third line would take the text to 30005 characters. Instead it is cut to 29003, keeping
    // the tail.
    objActivity.AddLogLine(QStringLiteral("c"), ServerAdd);
    QCOMPARE(objActivity.Text().size(), 29000 + 3);
    QVERIFY(objActivity.Text().endsWith(QStringLiteral("z\r\nb\r\nc")));
    QCOMPARE(objAdded.last(), QVariantList({QStringLiteral("c"), true}));
}

void tst_Logging::serverAndHitLogLines() {
    clsSettings& objSettings = *m_objFixture->settings;
    clsLog& objLog = m_objFixture->context.Log;
    m_objFixture->clock.Set(QDateTime(QDate(2002, 3, 5), QTime(14, 7, 9)));
    clsServer objServer;
    // In the comma-separated server line the name's comma becomes a space, so "Cafe, Bar" is
    // written with two spaces.
    objServer.SetServerName(QStringLiteral("Cafe, Bar"));
    objServer.SetIP(10, 0, 0, 9);
    objServer.SetPort(5500);
    objServer.SetUserCount(12);

    // Server and hit logging start off, so these writes create no files.
    objLog.NewServerInfo(objServer);
    objLog.NewHitInfo(QStringLiteral("10.0.0.9"));
    QVERIFY(!QFile::exists(objLog.ServerLogPath()));
    QVERIFY(!QFile::exists(objLog.HitLogPath()));

    objSettings.SetDoServerLogging(true);
    objSettings.SetDoHitLogging(true);
    objLog.NewServerInfo(objServer);
    objLog.NewHitInfo(QStringLiteral("10.0.0.9"));
    QCOMPARE(FileText(objLog.ServerLogPath()),
             QByteArray("05/03/2002 14:07:09,10.0.0.9,5500,Cafe  Bar,12\r\n"));
    QCOMPARE(FileText(objLog.HitLogPath()), QByteArray("05/03/2002 14:07:09,10.0.0.9\r\n"));
    QCOMPARE(QFileInfo(objLog.ServerLogPath()).fileName(),
             QStringLiteral("VelmoraTrackerServerLog.log"));
    QCOMPARE(QFileInfo(objLog.HitLogPath()).fileName(), QStringLiteral("VelmoraTrackerHitLog.log"));
    QCOMPARE(QFileInfo(objLog.WindowLogPath()).fileName(),
             QStringLiteral("VelmoraTrackerDisplayLog.log"));
}

void tst_Logging::unwritableFolderIsReportedOnce() {
    QTemporaryDir objFolder;
    // A path under a folder that does not exist, so every write to it fails.
    const QString sMissing = objFolder.filePath(QStringLiteral("missing/folder"));
    clsLog objLog(sMissing, *m_objFixture->settings, m_objFixture->clock,
                  [this](const QString& sTitle, const QString& sText) {
                      m_objFixture->view.ShowError(sTitle, sText);
                  });
    m_objFixture->settings->SetDoHitLogging(true);
    m_objFixture->settings->SetDoDisplayLogging(true);
    objLog.NewHitInfo(QStringLiteral("10.0.0.9"));
    objLog.NewHitInfo(QStringLiteral("10.0.0.9"));
    objLog.NewDisplayLogEntry(QStringLiteral("line"));

    // Two hit writes and one display write produce one message, beginning with the title and a bar
    // and naming the hit log file.
    QCOMPARE(m_objFixture->view.arrErrors.size(), 1);
    const QString sError = m_objFixture->view.arrErrors.first();
    QVERIFY(sError.startsWith(
        QStringLiteral("Velmora Hotline Tracker|There was an error when trying to update the log "
                       "file '") +
        objLog.HitLogPath() + QStringLiteral("'\r\nThe description of the error was:\r\n    \"")));
    QVERIFY(sError.endsWith(
        QStringLiteral("\"\r\n\r\nNo further messages concerning this type of error will be "
                       "displayed until Velmora Hotline Tracker is restarted, however it is "
                       "unlikely the log will be updated again until the problem is resolved")));

    m_objFixture->settings->SetDoServerLogging(true);
    // A failed server-log write raises AppError out of NewServerInfo.
    QVERIFY_THROWS_EXCEPTION(AppError, objLog.NewServerInfo(clsServer()));
}

void tst_Logging::errorReport_data() {
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");

    // The report is the number in brackets, then the description, then form.procedure(). A
    // procedure that already ends in () gets no second pair.
    QTest::newRow("plain") << "Form_Load" << 0
                           << "Error [13] \r\nType mismatch\r\nhappened in frmMain.Form_Load()";
    QTest::newRow("with parentheses") << "Form_Load()" << 0
                                      << "Error [13] \r\nType mismatch\r\nhappened in "
                                         "frmMain.Form_Load()";
    QTest::newRow("with a line") << "tmrCheck_Timer" << 40
                                 << "Error [13] \r\nType mismatch\r\nhappened in "
                                    "frmMain.tmrCheck_Timer()\r\non line 40";
}

void tst_Logging::errorReport() {
    QFETCH(QString, procedure);
    QFETCH(int, line);
    QFETCH(QString, text);
    QCOMPARE(ComposeErrorReport(13, QStringLiteral("frmMain"), procedure,
                                QStringLiteral("Type mismatch"), line),
             text);
}

// Creates a QCoreApplication rather than a QApplication, so no widgets are available.
QTEST_GUILESS_MAIN(tst_Logging)
#include "tst_logging.moc"
