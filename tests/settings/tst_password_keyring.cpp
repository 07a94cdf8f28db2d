/*
 * Checks where the tracker's password ends up when a real secret service is running. It starts a
 * private D-Bus session and a gnome-keyring daemon under a throwaway home, and checks every entry
 * from outside through the secret-tool command. initTestCase must run before any store is opened,
 * because the session bus connection is made from the address it exports. init clears the entry
 * and gives each test a fresh folder, so no test sees another's password. The tests cover
 * automatic backend choice, writes and reads, moving older plain or sealed values into the
 * service, deletion, and several quick writes in a row.
 */
#include "settings/EncryptedPasswordStore.h"
#include "settings/KeychainPasswordStore.h"
#include "settings/PasswordStore.h"
#include "settings/clsSettings.h"

#include "PrivateHome.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Timeout in milliseconds shared by every wait on a process, the bus and the Saved signal.
constexpr int lStartMs = 15000;

// Returns an empty array when the file cannot be opened, so a missing file counts as holding
// nothing in the contains() checks.
QByteArray FileBytes(const QString& sPath) {
    QFile objFile(sPath);
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

// What the secret service holds under the tracker's entry, asked by another
// process; a null string when there is no entry.
QString KeyringEntry() {
    QProcess objTool;
    objTool.start(u"secret-tool"_s, {u"lookup"_s, u"server"_s, KeychainPasswordStore::ServiceName(),
                                     u"user"_s, KeychainPasswordStore::KeyName()});
    if (!objTool.waitForFinished(lStartMs) || objTool.exitCode() != 0)
        return QString();
    // Decoded from UTF-8 to match PutKeyringEntry's toUtf8(), so the row with non-ASCII characters
    // can round-trip.
    return QString::fromUtf8(objTool.readAllStandardOutput());
}

// Stores an entry from another process, under QtKeychain's schema so that it
// is the very entry the tracker's writes replace, not a second one beside it.
bool PutKeyringEntry(const QString& sPassword) {
    QProcess objTool;
    objTool.start(u"secret-tool"_s,
                  {u"store"_s, u"--label=Orvane test"_s, u"xdg:schema"_s, u"org.qt.keychain"_s,
                   u"server"_s, KeychainPasswordStore::ServiceName(), u"user"_s,
                   KeychainPasswordStore::KeyName(), u"type"_s, u"plaintext"_s});
    // The secret goes through the tool's standard input rather than its argument list; closing the
    // channel ends that input so the tool can finish before the timeout.
    objTool.write(sPassword.toUtf8());
    objTool.closeWriteChannel();
    return objTool.waitForFinished(lStartMs) && objTool.exitCode() == 0;
}

// Only waits for the tool to end and ignores its exit code, so clearing when there is no entry
// still counts as success.
bool ClearKeyringEntry() {
    QProcess objTool;
    objTool.start(u"secret-tool"_s, {u"clear"_s, u"server"_s, KeychainPasswordStore::ServiceName(),
                                     u"user"_s, KeychainPasswordStore::KeyName()});
    return objTool.waitForFinished(lStartMs);
}

} // namespace

// The password in a real secret service: gnome-keyring on a private D-Bus
// session that the test starts itself, under a throwaway HOME, so the user's
// own keyring is never reached even on a desktop.
class tst_password_keyring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void automaticChoosesSecretService();
    void writeLandsInSecretServiceOnly_data();
    void writeLandsInSecretServiceOnly();
    void readsWhatTheSecretServiceHolds();
    void plainTextFromBeforeMovesIntoSecretService();
    void sealedFallbackMovesIntoSecretService();
    void emptyPasswordRemovesEntry();
    void lastOfQuickWritesWins();

private:
    QString SettingsFile() const { return m_pFolder->filePath(u"settings.ini"_s); }
    QString KeyFolder() const { return m_pFolder->filePath(u"keys"_s); }
    // Checks only that the key is present, so an empty or sealed value counts as the password
    // being in the file.
    bool FileHoldsPassword() const {
        return QSettings(SettingsFile(), QSettings::IniFormat).contains(u"Settings/Password"_s);
    }

    // Lives for the whole test case; m_pFolder is replaced for each test.
    QTemporaryDir m_objHome;
    QProcess m_objBus;
    QProcess m_objKeyring;
    std::unique_ptr<QTemporaryDir> m_pFolder;
};

// The order matters: the private home unsets any inherited bus address, the new bus's address is
// exported, and only then does sessionBus() connect, so the connection reaches this bus and not
// the operator's.
void tst_password_keyring::initTestCase() {
    for (const QString& sTool : {u"dbus-daemon"_s, u"gnome-keyring-daemon"_s, u"secret-tool"_s}) {
        QVERIFY2(!QStandardPaths::findExecutable(sTool).isEmpty(),
                 qPrintable(sTool + u" is missing: run scripts/setup.sh"_s));
    }
    QVERIFY(m_objHome.isValid());
    // No desktop to detect: QtKeychain then goes straight to the secret service.
    QVERIFY(UsePrivateHome(m_objHome.path()));

    // --nofork keeps the daemon as this child process so cleanupTestCase can stop it;
    // --print-address=1 writes the address to standard output.
    m_objBus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY(m_objBus.waitForStarted(lStartMs));
    // Waits until a whole line has arrived, because the address may come in pieces.
    while (!m_objBus.canReadLine())
        QVERIFY(m_objBus.waitForReadyRead(lStartMs));
    const QByteArray sAddress = m_objBus.readLine().trimmed();
    QVERIFY(!sAddress.isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", sAddress);

    QDBusConnection objBus = QDBusConnection::sessionBus();
    QVERIFY(objBus.isConnected());
    const QString sSecrets = u"org.freedesktop.secrets"_s;
    QDBusServiceWatcher objWatcher(sSecrets, objBus, QDBusServiceWatcher::WatchForRegistration);
    QSignalSpy objRegistered(&objWatcher, &QDBusServiceWatcher::serviceRegistered);
    // --unlock creates the login keyring with this password and opens it.
    m_objKeyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_objKeyring.start(u"gnome-keyring-daemon"_s,
                       {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
    QVERIFY(m_objKeyring.waitForStarted(lStartMs));
    // The unlock password is read from standard input, and closing the channel marks its end.
    m_objKeyring.write("keyring test password");
    m_objKeyring.closeWriteChannel();
    if (!objBus.interface()->isServiceRegistered(sSecrets))
        QVERIFY(objRegistered.wait(lStartMs));
}

void tst_password_keyring::cleanupTestCase() {
    // Stops the keyring before the bus it is registered on, killing either one if terminate() is
    // not obeyed in time.
    for (QProcess* pProcess : {&m_objKeyring, &m_objBus}) {
        pProcess->terminate();
        if (!pProcess->waitForFinished(lStartMs))
            pProcess->kill();
        pProcess->waitForFinished(lStartMs);
    }
}

void tst_password_keyring::init() {
    m_pFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pFolder->isValid());
    // Comparing with a null string proves the clear worked, because ClearKeyringEntry itself
    // ignores the tool's result.
    QVERIFY(ClearKeyringEntry());
    QCOMPARE(KeyringEntry(), QString());
}

void tst_password_keyring::cleanup() {
    // Destroying the temporary folder removes its settings file and key folder.
    m_pFolder.reset();
}

void tst_password_keyring::automaticChoosesSecretService() {
    std::unique_ptr<PasswordStore> pStore =
        PasswordStore::Open(PasswordBackend::Automatic, SettingsFile(), KeyFolder());

    // With a secret service on the bus, the Automatic backend must choose the keychain store.
    QVERIFY(dynamic_cast<KeychainPasswordStore*>(pStore.get()));
}

void tst_password_keyring::writeLandsInSecretServiceOnly_data() {
    QTest::addColumn<QString>("sPassword");

    QTest::newRow("plain") << u"hunter2"_s;
    // Non-ASCII characters and spaces at both ends check that encoding and whitespace survive the
    // trip through the service.
    QTest::newRow("Latin-1 and spaces") << u" P\u00e4ss w\u00f6rd \u00ff "_s;
}

void tst_password_keyring::writeLandsInSecretServiceOnly() {
    QFETCH(QString, sPassword);
    {
        // The scope destroys the settings object before the file and service are inspected, so the
        // checks and the restart below see only what was stored.
        clsSettings objSettings(SettingsFile(), PasswordStore::Open(PasswordBackend::Automatic,
                                                                    SettingsFile(), KeyFolder()));
        objSettings.SetRequirePassword(true);
        // The spy is attached before SetPassword so the Saved emission cannot be missed.
        QSignalSpy objSaved(&objSettings.PasswordStorage(), &PasswordStore::Saved);

        objSettings.SetPassword(sPassword);

        // Taken at once; the secret service gets it in the background.
        QCOMPARE(objSettings.Password(), sPassword);
        QVERIFY(objSettings.PasswordStorage().IsSaving());
        QVERIFY(objSaved.wait(lStartMs));
        QCOMPARE(objSaved.last().at(0).toBool(), true);
    }

    QCOMPARE(KeyringEntry(), sPassword);
    // The file must hold no password key and no plain bytes of it (the plain row), and no key file
    // for the sealed fallback may appear.
    QVERIFY(!FileHoldsPassword());
    QVERIFY(!FileBytes(SettingsFile()).contains("hunter2"));
    QVERIFY(!QFile::exists(KeyFolder() + u"/password.key"_s));
    clsSettings objRestarted(SettingsFile(), PasswordStore::Open(PasswordBackend::Automatic,
                                                                 SettingsFile(), KeyFolder()));
    QCOMPARE(objRestarted.Password(), sPassword);
}

void tst_password_keyring::readsWhatTheSecretServiceHolds() {
    // The entry is written by another process, so the read must come from the service and not from
    // a value held in memory.
    QVERIFY(PutKeyringEntry(u"from elsewhere"_s));

    const std::unique_ptr<PasswordStore> pStore =
        PasswordStore::Open(PasswordBackend::Automatic, SettingsFile(), KeyFolder());

    QCOMPARE(pStore->Password(), u"from elsewhere"_s);
}

void tst_password_keyring::plainTextFromBeforeMovesIntoSecretService() {
    // The service holds "older" and the file holds a plain value; the file's value is expected to
    // win and move over.
    QVERIFY(PutKeyringEntry(u"older"_s));
    {
        QSettings objFile(SettingsFile(), QSettings::IniFormat);
        objFile.setValue(u"Settings/Password"_s, u"legacy pass"_s);
    }

    KeychainPasswordStore objStore(SettingsFile(), KeyFolder());
    QSignalSpy objSaved(&objStore, &PasswordStore::Saved);

    QCOMPARE(objStore.Password(), u"legacy pass"_s);
    QVERIFY(objSaved.wait(lStartMs));
    {
        QProcess p;
        p.start(u"secret-tool"_s, {u"search"_s, u"--all"_s, u"user"_s, u"Password"_s});
        p.waitForFinished();
        qDebug().noquote() << objSaved << p.readAllStandardOutput() << p.readAllStandardError();
    }
    QCOMPARE(KeyringEntry(), u"legacy pass"_s);
    QVERIFY(!FileHoldsPassword());
    QVERIFY(!FileBytes(SettingsFile()).contains("legacy"));
}

// What a secret service once refused sits sealed in the settings file; once
// the service answers again, that newer value moves over.
void tst_password_keyring::sealedFallbackMovesIntoSecretService() {
    QVERIFY(PutKeyringEntry(u"older"_s));
    // The temporary store seals "newer" into the settings file and key folder and is destroyed at
    // once.
    EncryptedPasswordStore(SettingsFile(), KeyFolder()).SetPassword(u"newer"_s);

    KeychainPasswordStore objStore(SettingsFile(), KeyFolder());
    QSignalSpy objSaved(&objStore, &PasswordStore::Saved);

    QCOMPARE(objStore.Password(), u"newer"_s);
    QVERIFY(objSaved.wait(lStartMs));
    QCOMPARE(KeyringEntry(), u"newer"_s);
    QVERIFY(!FileHoldsPassword());
}

void tst_password_keyring::emptyPasswordRemovesEntry() {
    QVERIFY(PutKeyringEntry(u"hunter2"_s));
    KeychainPasswordStore objStore(SettingsFile(), KeyFolder());
    QCOMPARE(objStore.Password(), u"hunter2"_s);
    // Attached after the constructor's read, so only the save started by SetPassword is counted.
    QSignalSpy objSaved(&objStore, &PasswordStore::Saved);

    objStore.SetPassword(QString());

    QVERIFY(objSaved.wait(lStartMs));
    QCOMPARE(objSaved.last().at(0).toBool(), true);
    QCOMPARE(KeyringEntry(), QString());
    // A new store reading empty shows the entry is gone, not just cleared in memory.
    QCOMPARE(KeychainPasswordStore(SettingsFile(), KeyFolder()).Password(), QString());
}

void tst_password_keyring::lastOfQuickWritesWins() {
    KeychainPasswordStore objStore(SettingsFile(), KeyFolder());
    QSignalSpy objSaved(&objStore, &PasswordStore::Saved);

    // Three writes in a row with no event loop run between them.
    objStore.SetPassword(u"first"_s);
    objStore.SetPassword(u"second"_s);
    objStore.SetPassword(u"third"_s);

    QCOMPARE(objStore.Password(), u"third"_s);
    QVERIFY(objSaved.wait(lStartMs));
    // The superseded middle value is never written; the end is reported once.
    QCOMPARE(objSaved.count(), 1);
    // After the single Saved, no write may still be pending.
    QVERIFY(!objStore.IsSaving());
    QCOMPARE(KeyringEntry(), u"third"_s);
}

QTEST_GUILESS_MAIN(tst_password_keyring)
#include "tst_password_keyring.moc"
