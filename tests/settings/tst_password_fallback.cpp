/*
 * Tests the password store used when no secret service is reachable: EncryptedPasswordStore seals
 * the password into the settings file with a key kept in a separate key folder. Each test gets a
 * new temporary folder for the settings file and keys, while one throwaway HOME is set once for
 * the whole run. StoredPassword and SetStoredPassword read and write the raw settings value, so
 * tests can inspect or damage it. Restart opens a new store on a copy of the file, so only what
 * reached disk counts.
 */
#include "settings/EncryptedPasswordStore.h"
#include "settings/KeychainPasswordStore.h"
#include "settings/PasswordCipher.h"
#include "settings/PasswordStore.h"
#include "settings/clsSettings.h"

#include "PrivateHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads as containing
// nothing.
QByteArray FileBytes(const QString& sPath) {
    QFile objFile(sPath);
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

// Returns only the permission, setuid, setgid and sticky bits, or 0 when stat fails, so a missing
// file never matches 0600.
mode_t ModeOf(const QString& sPath) {
    struct stat objStat {};
    if (::stat(QFile::encodeName(sPath).constData(), &objStat) != 0)
        return 0;
    return objStat.st_mode & 07777;
}

// Sets the process umask for one scope.
class Umask {
public:
    // umask returns the previous mask, and the destructor puts it back so later tests run with the
    // usual mask.
    explicit Umask(mode_t lMask) : m_lOld(::umask(lMask)) {}
    ~Umask() { ::umask(m_lOld); }

private:
    mode_t m_lOld;
};

} // namespace

// The password where no secret service runs: sealed with libsodium into the
// settings file. The whole test runs as on a headless box: no D-Bus session,
// no display, and a throwaway HOME.
class tst_password_fallback : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void roundTripAcrossRestart_data();
    void roundTripAcrossRestart();
    void keyFileOnlyForTheUser();
    void freshCiphertextPerWrite();
    void plainTextFromBeforeIsReadAndSealed();
    void alteredCiphertext_data();
    void alteredCiphertext();
    void automaticWithoutSecretService();
    void refusedSecretServiceWriteIsSealedInstead();
    void userLocations();

private:
    QString SettingsFile() const { return m_pFolder->filePath(u"settings.ini"_s); }
    QString KeyFolder() const { return m_pFolder->filePath(u"keys"_s); }
    QString KeyFile() const { return KeyFolder() + u"/password.key"_s; }
    QString StoredPassword() const;
    void SetStoredPassword(const QString& sText);
    // A new store on a copy of the settings file: it can only know what the
    // file on disk says.
    std::unique_ptr<EncryptedPasswordStore> Restart() const;

    QTemporaryDir m_objHome;
    std::unique_ptr<QTemporaryDir> m_pFolder;
    mutable int m_lRestarts = 0;
};

// HOME is moved once for the whole run, so stores opened through clsSettings never touch the real
// user's files.
void tst_password_fallback::initTestCase() {
    QVERIFY(m_objHome.isValid());
    QVERIFY(UsePrivateHome(m_objHome.path()));
}

void tst_password_fallback::init() {
    // Each test starts with no settings file and no key folder, and cleanup deletes the folder
    // again.
    m_pFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pFolder->isValid());
}

void tst_password_fallback::cleanup() {
    m_pFolder.reset();
}

QString tst_password_fallback::StoredPassword() const {
    // Reads the raw text under Settings/Password without going through any store, so sealed text
    // can be inspected.
    return QSettings(SettingsFile(), QSettings::IniFormat).value(u"Settings/Password"_s).toString();
}

void tst_password_fallback::SetStoredPassword(const QString& sText) {
    QSettings objFile(SettingsFile(), QSettings::IniFormat);
    objFile.setValue(u"Settings/Password"_s, sText);
    // Synced so the value is on disk before a store opens the file.
    objFile.sync();
}

std::unique_ptr<EncryptedPasswordStore> tst_password_fallback::Restart() const {
    // Each restart gets its own numbered copy, so earlier copies do not affect later ones. All
    // copies share the same key folder.
    const QString sCopy = m_pFolder->filePath(u"restart%1.ini"_s.arg(++m_lRestarts));
    QFile::copy(SettingsFile(), sCopy);
    return std::make_unique<EncryptedPasswordStore>(sCopy, KeyFolder());
}

void tst_password_fallback::roundTripAcrossRestart_data() {
    QTest::addColumn<QString>("sFirst");
    QTest::addColumn<QString>("sSecond");

    QTest::newRow("plain") << u"hunter2"_s << u"s3cret pass"_s;
    QTest::newRow("Latin-1 and control characters")
        << u"x"_s << u"P\u00e4ss w\u00f6rd \u00ff\u0001"_s;
    QTest::newRow("emptied") << u"old"_s << QString();
}

void tst_password_fallback::roundTripAcrossRestart() {
    QFETCH(QString, sFirst);
    QFETCH(QString, sSecond);
    {
        // The scope closes the first store before the restart reads the file. The emptied row
        // checks that an empty password is still stored sealed.
        EncryptedPasswordStore objStore(SettingsFile(), KeyFolder());
        objStore.SetPassword(sFirst);
        objStore.SetPassword(sSecond);
        QCOMPARE(objStore.Password(), sSecond);
    }

    QCOMPARE(Restart()->Password(), sSecond);
    QVERIFY(PasswordCipher::IsSealed(StoredPassword()));
}

void tst_password_fallback::keyFileOnlyForTheUser() {
    // With no umask to help, the mode must come from the creation itself.
    Umask objNoMask(0);
    EncryptedPasswordStore objStore(SettingsFile(), KeyFolder());

    objStore.SetPassword(u"hunter2"_s);

    // The key file must be 0600 even with umask 0, and no temporary or hidden file may be left
    // beside it.
    QCOMPARE(ModeOf(KeyFile()), mode_t(0600));
    const QStringList arrLeftovers =
        QDir(KeyFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(arrLeftovers, QStringList{u"password.key"_s});
}

void tst_password_fallback::freshCiphertextPerWrite() {
    EncryptedPasswordStore objStore(SettingsFile(), KeyFolder());

    objStore.SetPassword(u"hunter2"_s);
    const QString sFirst = StoredPassword();
    objStore.SetPassword(u"hunter2"_s);
    const QString sSecond = StoredPassword();

    QVERIFY(PasswordCipher::IsSealed(sFirst));
    QVERIFY(PasswordCipher::IsSealed(sSecond));
    // The same password written twice must give different sealed text, and the plain text must
    // never reach the file.
    QVERIFY(sFirst != sSecond);
    QVERIFY(!FileBytes(SettingsFile()).contains("hunter2"));
}

void tst_password_fallback::plainTextFromBeforeIsReadAndSealed() {
    SetStoredPassword(u"legacy pass"_s);

    // Opening the store on a plain-text value must read it, leave it sealed in the file, and keep
    // it readable after a restart.
    EncryptedPasswordStore objStore(SettingsFile(), KeyFolder());

    QCOMPARE(objStore.Password(), u"legacy pass"_s);
    QVERIFY(PasswordCipher::IsSealed(StoredPassword()));
    QVERIFY(!FileBytes(SettingsFile()).contains("legacy"));
    QCOMPARE(Restart()->Password(), u"legacy pass"_s);
}

void tst_password_fallback::alteredCiphertext_data() {
    QTest::addColumn<QString>("sDamage");

    QTest::newRow("a ciphertext byte flipped") << u"flip"_s;
    QTest::newRow("cut short") << u"cut"_s;
    QTest::newRow("not base64") << u"garbage"_s;
    QTest::newRow("key file lost") << u"no key"_s;
    QTest::newRow("key file damaged") << u"bad key"_s;
}

// A password that cannot be opened reads as empty; its text stays in the file
// untouched, since the right key file may come back from a backup. Setting a
// new password replaces it and works again.
void tst_password_fallback::alteredCiphertext() {
    QFETCH(QString, sDamage);
    EncryptedPasswordStore(SettingsFile(), KeyFolder()).SetPassword(u"hunter2"_s);
    const QString sSealed = StoredPassword();
    // Sealed text is a prefix ending at the first '}', followed by base64. The damage cases change
    // only the part after the prefix, or the key file.
    const qsizetype lPrefix = sSealed.indexOf(u'}') + 1;
    QByteArray arrBox = QByteArray::fromBase64(sSealed.mid(lPrefix).toLatin1());
    if (sDamage == u"flip"_s) {
        // Flips the lowest bit of the last decoded byte, then encodes again.
        arrBox[arrBox.size() - 1] = char(arrBox.at(arrBox.size() - 1) ^ 0x01);
        SetStoredPassword(sSealed.left(lPrefix) + QString::fromLatin1(arrBox.toBase64()));
    } else if (sDamage == u"cut"_s) {
        // Keeps the prefix and only 12 base64 characters.
        SetStoredPassword(sSealed.left(lPrefix + 12));
    } else if (sDamage == u"garbage"_s) {
        SetStoredPassword(sSealed.left(lPrefix) + u"not*base64!"_s);
    } else if (sDamage == u"no key"_s) {
        QVERIFY(QFile::remove(KeyFile()));
    } else {
        QFile objKey(KeyFile());
        // Cuts the key file to 5 bytes.
        QVERIFY(objKey.resize(5));
    }
    // Read after the damage, so the check below proves the store leaves even damaged text as it
    // found it.
    const QString sDamaged = StoredPassword();

    EncryptedPasswordStore objStore(SettingsFile(), KeyFolder());
    QCOMPARE(objStore.Password(), QString());
    QCOMPARE(StoredPassword(), sDamaged);

    // A new password must work again, even with the key file gone or damaged, and survive a
    // restart.
    objStore.SetPassword(u"new pass"_s);
    QCOMPARE(Restart()->Password(), u"new pass"_s);
}

void tst_password_fallback::automaticWithoutSecretService() {
    // No secret service runs in this test's environment, so the automatic choice must fall back to
    // the sealed store.
    std::unique_ptr<PasswordStore> pStore =
        PasswordStore::Open(PasswordBackend::Automatic, SettingsFile(), KeyFolder());

    QVERIFY(dynamic_cast<EncryptedPasswordStore*>(pStore.get()));
    pStore->SetPassword(u"hunter2"_s);
    QVERIFY(PasswordCipher::IsSealed(StoredPassword()));
}

void tst_password_fallback::refusedSecretServiceWriteIsSealedInstead() {
    KeychainPasswordStore objStore(SettingsFile(), KeyFolder());
    // Precondition: the secret service cannot be reached here.
    QVERIFY(!objStore.Reachable());
    QSignalSpy objSaved(&objStore, &PasswordStore::Saved);

    objStore.SetPassword(u"hunter2"_s);

    // The password is readable at once. The Saved signal then carries true, no save is left
    // running, and the file holds the sealed password.
    QCOMPARE(objStore.Password(), u"hunter2"_s);
    QVERIFY(objSaved.wait());
    QCOMPARE(objSaved.last().at(0).toBool(), true);
    QVERIFY(!objStore.IsSaving());
    QVERIFY(PasswordCipher::IsSealed(StoredPassword()));
    QCOMPARE(Restart()->Password(), u"hunter2"_s);
}

// The operator's own store, as the program opens it, lands under the
// (throwaway) HOME of this test.
void tst_password_fallback::userLocations() {
    const QString sHome = m_objHome.path();
    // The settings file and the key folder lie under the throwaway HOME.
    QCOMPARE(clsSettings::UserFilePath(), sHome + u"/config/Orvane/Velmora Hotline Tracker.ini"_s);
    QVERIFY(clsSettings::UserKeyFolder().startsWith(sHome + u"/data/"_s));
    {
        // The scope closes the settings before the file is read below.
        clsSettings objSettings;
        objSettings.SetDoMirroring(true);
        objSettings.SetPassword(u"hunter2"_s);
    }

    const QByteArray arrFile = FileBytes(clsSettings::UserFilePath());
    // The setting is written in plain text but the password is not. The key file sits in the user
    // key folder with mode 0600, and a new clsSettings reads the password back.
    QVERIFY(arrFile.contains("DoMirroring=True"));
    QVERIFY(!arrFile.contains("hunter2"));
    QCOMPARE(ModeOf(clsSettings::UserKeyFolder() + u"/password.key"_s), mode_t(0600));
    QCOMPARE(clsSettings().Password(), u"hunter2"_s);
}

QTEST_GUILESS_MAIN(tst_password_fallback)
#include "tst_password_fallback.moc"
