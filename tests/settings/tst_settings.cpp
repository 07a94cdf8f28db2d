/*
 * Checks the tracker's settings store through the TestSettings helper, which gives access to a
 * clsSettings, its file path, the raw stored text and a second object opened with OpenCopy. A
 * table of keys, each built from a default and a getter/setter pair, drives the data-driven tests.
 * Together they check defaults, the exact file line each write produces, how Boolean and integer
 * text is parsed and which AppError bad text raises, exact round trips of texts that hold control
 * characters, that the password never appears in the file, that a failed write raises, and how
 * filter rules are read and written back.
 */
#include "TestSettings.h"

#include "filters/clsFilterRules.h"
#include "logging/AppError.h"
#include "settings/MemoryPasswordStore.h"
#include "settings/PasswordStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// One key of the store, reached only through its own getter and setter.
struct Key {
    QString sName;
    QVariant vntDefault;
    // Wraps the getter's result in a QVariant so it can be compared with vntDefault or a row's
    // value.
    std::function<QVariant(const clsSettings&)> fnRead;
    std::function<void(clsSettings&, const QVariant&)> fnWrite;
};

// T must match both the default and the getter's return type; TParameter lets the setter take
// another form, such as a const reference.
template <typename T, typename TParameter>
Key MakeKey(const QString& sName, T tDefault, T (clsSettings::*pRead)() const,
            void (clsSettings::*pWrite)(TParameter)) {
    return {sName, QVariant::fromValue(tDefault),
            [pRead](const clsSettings& objSettings) {
                return QVariant::fromValue((objSettings.*pRead)());
            },
            [pWrite](clsSettings& objSettings, const QVariant& vntValue) {
                (objSettings.*pWrite)(vntValue.value<T>());
            }};
}

// Built once on first use; its order is the row order in defaults(), and it is the only table with
// the Password key.
const QList<Key>& Keys() {
    using S = clsSettings;
    static const QList<Key> arrKeys = {
        MakeKey(u"RefuseBlocked"_s, true, &S::RefuseBlocked, &S::SetRefuseBlocked),
        MakeKey(u"BlockedMsg"_s, u"You have been banned from using this tracker"_s, &S::BlockedMsg,
                &S::SetBlockedMsg),
        MakeKey(u"DoHitLogging"_s, false, &S::DoHitLogging, &S::SetDoHitLogging),
        MakeKey(u"DoServerLogging"_s, false, &S::DoServerLogging, &S::SetDoServerLogging),
        MakeKey(u"DoDisplayLogging"_s, false, &S::DoDisplayLogging, &S::SetDoDisplayLogging),
        MakeKey(u"ExpireInterval"_s, qint32(15), &S::ExpireInterval, &S::SetExpireInterval),
        MakeKey(u"FormHeight"_s, qint32(3510), &S::FormHeight, &S::SetFormHeight),
        MakeKey(u"FormWidth"_s, qint32(6240), &S::FormWidth, &S::SetFormWidth),
        MakeKey(u"MaxLogSize"_s, qint32(5), &S::MaxLogSize, &S::SetMaxLogSize),
        MakeKey(u"RestrictLogSize"_s, true, &S::RestrictLogSize, &S::SetRestrictLogSize),
        MakeKey(u"ShowLogTimestamp"_s, true, &S::ShowLogTimestamp, &S::SetShowLogTimestamp),
        MakeKey(u"ShowLogServerAdd"_s, true, &S::ShowLogServerAdd, &S::SetShowLogServerAdd),
        MakeKey(u"ShowLogServerExpire"_s, true, &S::ShowLogServerExpire,
                &S::SetShowLogServerExpire),
        MakeKey(u"ShowLogServerFiltered"_s, true, &S::ShowLogServerFiltered,
                &S::SetShowLogServerFiltered),
        MakeKey(u"ShowLogMirrors"_s, true, &S::ShowLogMirrors, &S::SetShowLogMirrors),
        MakeKey(u"ShowLogBadPass"_s, true, &S::ShowLogBadPass, &S::SetShowLogBadPass),
        MakeKey(u"ShowLogListReq"_s, true, &S::ShowLogListReq, &S::SetShowLogListReq),
        MakeKey(u"FilterDefault"_s, true, &S::FilterDefault, &S::SetFilterDefault),
        MakeKey(u"MirrorInterval"_s, qint32(20), &S::MirrorInterval, &S::SetMirrorInterval),
        MakeKey(u"DoMirroring"_s, false, &S::DoMirroring, &S::SetDoMirroring),
        MakeKey(u"BlockedIPs"_s, QString(), &S::BlockedIPs, &S::SetBlockedIPs),
        MakeKey(u"FakeServers"_s, QString(), &S::FakeServers, &S::SetFakeServers),
        MakeKey(u"TextColour"_s, qint32(16777215), &S::TextColour, &S::SetTextColour),
        MakeKey(u"BackColour"_s, qint32(12615680), &S::BackColour, &S::SetBackColour),
        MakeKey(u"AlertNew"_s, true, &S::AlertNew, &S::SetAlertNew),
        MakeKey(u"AlertExpire"_s, true, &S::AlertExpire, &S::SetAlertExpire),
        MakeKey(u"AlertList"_s, true, &S::AlertList, &S::SetAlertList),
        MakeKey(u"Float"_s, false, &S::Float, &S::SetFloat),
        MakeKey(u"RequirePassword"_s, false, &S::RequirePassword, &S::SetRequirePassword),
        MakeKey(u"Password"_s, QString(), &S::Password, &S::SetPassword),
    };
    return arrKeys;
}

const Key& KeyNamed(const QString& sName) {
    for (const Key& objKey : Keys()) {
        if (objKey.sName == sName)
            return objKey;
    }
    // An unknown name aborts the whole run rather than failing one row.
    qFatal("no such key");
}

// Works on its own copy; for example "a~b" becomes "a", code 0, "b".
QString WithCodes(QString sText) {
    // '~' stands for code 0 and '^' for code 1, to keep the rows readable.
    return sText.replace(u'~', QChar(0)).replace(u'^', QChar(1));
}

QString AllOfLatin1() {
    QString sText;
    // Codes 0 to 255, one character each, so the text is 256 characters long.
    for (int i = 0; i < 256; ++i)
        sText += QChar(i);
    return sText;
}

QByteArray FileBytes(const QString& sPath) {
    QFile objFile(sPath);
    // A missing file reads as an empty array, which splits into one empty line.
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

} // namespace

class tst_settings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults_data();
    void defaults();
    void writeThenRead_data();
    void writeThenRead();
    void booleanReads_data();
    void booleanReads();
    void integerReads_data();
    void integerReads();
    void badStoredText_data();
    void badStoredText();
    void emptyTextIsNotTheDefault();
    void textRoundTrip_data();
    void textRoundTrip();
    void passwordNeverInTheClear_data();
    void passwordNeverInTheClear();
    void failedWriteRaises();
    void filtersRead_data();
    void filtersRead();
    void filtersWriteBackWhatWasRead();
};

void tst_settings::defaults_data() {
    QTest::addColumn<QString>("sKey");
    for (const Key& objKey : Keys())
        QTest::newRow(qPrintable(objKey.sName)) << objKey.sName;
}

void tst_settings::defaults() {
    QFETCH(QString, sKey);
    TestSettings objSettings;
    const Key& objKey = KeyNamed(sKey);

    QCOMPARE(objKey.fnRead(*objSettings), objKey.vntDefault);
    // The file must not exist after a read, so reading an absent key must not create it.
    QVERIFY2(!QFile::exists(objSettings.FilePath()), "a read must not write");
}

void tst_settings::writeThenRead_data() {
    QTest::addColumn<QString>("sKey");
    QTest::addColumn<QVariant>("vntValue");
    QTest::addColumn<QString>("sFileLine");

    // Every key, each with a value other than its default, proves that each
    // property reads and writes its own key, in the tracker's texts.
    QTest::newRow("RefuseBlocked")
        << u"RefuseBlocked"_s << QVariant(false) << u"RefuseBlocked=False"_s;
    QTest::newRow("BlockedMsg") << u"BlockedMsg"_s << QVariant(u"Go away"_s)
                                << u"BlockedMsg=Go away"_s;
    QTest::newRow("DoHitLogging") << u"DoHitLogging"_s << QVariant(true) << u"DoHitLogging=True"_s;
    QTest::newRow("DoServerLogging")
        << u"DoServerLogging"_s << QVariant(true) << u"DoServerLogging=True"_s;
    QTest::newRow("DoDisplayLogging")
        << u"DoDisplayLogging"_s << QVariant(true) << u"DoDisplayLogging=True"_s;
    QTest::newRow("ExpireInterval")
        << u"ExpireInterval"_s << QVariant(qint32(120)) << u"ExpireInterval=120"_s;
    // -1 and 0 check that negative and zero sizes are stored as they are.
    QTest::newRow("FormHeight") << u"FormHeight"_s << QVariant(qint32(-1)) << u"FormHeight=-1"_s;
    QTest::newRow("FormWidth") << u"FormWidth"_s << QVariant(qint32(0)) << u"FormWidth=0"_s;
    // The largest qint32, checking that no digits are lost.
    QTest::newRow("MaxLogSize") << u"MaxLogSize"_s << QVariant(qint32(2147483647))
                                << u"MaxLogSize=2147483647"_s;
    QTest::newRow("RestrictLogSize")
        << u"RestrictLogSize"_s << QVariant(false) << u"RestrictLogSize=False"_s;
    QTest::newRow("ShowLogTimestamp")
        << u"ShowLogTimestamp"_s << QVariant(false) << u"ShowLogTimestamp=False"_s;
    QTest::newRow("ShowLogServerAdd")
        << u"ShowLogServerAdd"_s << QVariant(false) << u"ShowLogServerAdd=False"_s;
    QTest::newRow("ShowLogServerExpire")
        << u"ShowLogServerExpire"_s << QVariant(false) << u"ShowLogServerExpire=False"_s;
    QTest::newRow("ShowLogServerFiltered")
        << u"ShowLogServerFiltered"_s << QVariant(false) << u"ShowLogServerFiltered=False"_s;
    QTest::newRow("ShowLogMirrors")
        << u"ShowLogMirrors"_s << QVariant(false) << u"ShowLogMirrors=False"_s;
    QTest::newRow("ShowLogBadPass")
        << u"ShowLogBadPass"_s << QVariant(false) << u"ShowLogBadPass=False"_s;
    QTest::newRow("ShowLogListReq")
        << u"ShowLogListReq"_s << QVariant(false) << u"ShowLogListReq=False"_s;
    QTest::newRow("FilterDefault")
        << u"FilterDefault"_s << QVariant(false) << u"FilterDefault=False"_s;
    QTest::newRow("MirrorInterval")
        << u"MirrorInterval"_s << QVariant(qint32(90)) << u"MirrorInterval=90"_s;
    QTest::newRow("DoMirroring") << u"DoMirroring"_s << QVariant(true) << u"DoMirroring=True"_s;
    QTest::newRow("BlockedIPs") << u"BlockedIPs"_s << QVariant(u"10.0.0.1"_s)
                                << u"BlockedIPs=10.0.0.1"_s;
    QTest::newRow("FakeServers") << u"FakeServers"_s << QVariant(u"x"_s) << u"FakeServers=x"_s;
    QTest::newRow("TextColour") << u"TextColour"_s << QVariant(qint32(255)) << u"TextColour=255"_s;
    // Written as -2147483647 - 1 because 2147483648 is not an int, so negating that literal would
    // not yield an int; the file line shows the smallest qint32.
    QTest::newRow("BackColour") << u"BackColour"_s << QVariant(qint32(-2147483647 - 1))
                                << u"BackColour=-2147483648"_s;
    QTest::newRow("AlertNew") << u"AlertNew"_s << QVariant(false) << u"AlertNew=False"_s;
    QTest::newRow("AlertExpire") << u"AlertExpire"_s << QVariant(false) << u"AlertExpire=False"_s;
    QTest::newRow("AlertList") << u"AlertList"_s << QVariant(false) << u"AlertList=False"_s;
    QTest::newRow("Float") << u"Float"_s << QVariant(true) << u"Float=True"_s;
    QTest::newRow("RequirePassword")
        << u"RequirePassword"_s << QVariant(true) << u"RequirePassword=True"_s;
}

void tst_settings::writeThenRead() {
    QFETCH(QString, sKey);
    QFETCH(QVariant, vntValue);
    QFETCH(QString, sFileLine);
    TestSettings objSettings;
    const Key& objKey = KeyNamed(sKey);

    objKey.fnWrite(*objSettings, vntValue);

    // value() returns an empty array for a missing line, so a short file fails the comparison
    // instead of reading out of range.
    const QList<QByteArray> arrLines = FileBytes(objSettings.FilePath()).split('\n');
    QCOMPARE(arrLines.value(0), "[Settings]");
    // After one write on a new file, the key's line must come first under the header, in the
    // tracker's own text, such as "RefuseBlocked=False".
    QCOMPARE(arrLines.value(1), sFileLine.toUtf8());
    QCOMPARE(objKey.fnRead(*objSettings), vntValue);
    QCOMPARE(objKey.fnRead(*objSettings.OpenCopy()), vntValue);
}

void tst_settings::booleanReads_data() {
    QTest::addColumn<QString>("sStored");
    QTest::addColumn<bool>("bExpected");

    // Words are matched regardless of case; numbers are true unless they equal zero, so "0.00" is
    // false and "0.5" and "-1" are true.
    QTest::newRow("True") << u"True"_s << true;
    QTest::newRow("False") << u"False"_s << false;
    QTest::newRow("upper case FALSE") << u"FALSE"_s << false;
    QTest::newRow("lower case true") << u"true"_s << true;
    QTest::newRow("mixed case fAlSe") << u"fAlSe"_s << false;
    QTest::newRow("zero") << u"0"_s << false;
    QTest::newRow("minus one") << u"-1"_s << true;
    QTest::newRow("one") << u"1"_s << true;
    QTest::newRow("any other number") << u"42"_s << true;
    QTest::newRow("zero with decimals") << u"0.00"_s << false;
    QTest::newRow("a fraction") << u"0.5"_s << true;
}

void tst_settings::booleanReads() {
    QFETCH(QString, sStored);
    QFETCH(bool, bExpected);
    TestSettings objSettings;
    // Stores raw text without the setter, so only the getter's parsing is under test.
    objSettings.SetStoredText(u"DoMirroring"_s, sStored);

    QCOMPARE(objSettings->DoMirroring(), bExpected);
}

void tst_settings::integerReads_data() {
    QTest::addColumn<QString>("sStored");
    QTest::addColumn<qint32>("lExpected");

    // Signs, surrounding spaces and leading zeros are all accepted; the last two rows are the
    // limits of qint32.
    QTest::newRow("positive") << u"15"_s << 15;
    QTest::newRow("negative") << u"-7"_s << -7;
    QTest::newRow("plus sign") << u"+8"_s << 8;
    QTest::newRow("surrounding spaces") << u" 42 "_s << 42;
    QTest::newRow("leading zeros") << u"007"_s << 7;
    QTest::newRow("largest") << u"2147483647"_s << 2147483647;
    QTest::newRow("smallest") << u"-2147483648"_s << (-2147483647 - 1);
}

void tst_settings::integerReads() {
    QFETCH(QString, sStored);
    QFETCH(qint32, lExpected);
    TestSettings objSettings;
    objSettings.SetStoredText(u"ExpireInterval"_s, sStored);

    QCOMPARE(objSettings->ExpireInterval(), lExpected);
}

// Each row gives the key, the raw text, and the error number and description the getter must
// raise.
void tst_settings::badStoredText_data() {
    QTest::addColumn<QString>("sKey");
    QTest::addColumn<QString>("sStored");
    QTest::addColumn<qint32>("lNumber");
    QTest::addColumn<QString>("sDescription");

    // Text that cannot be read as a value of the key's type gives 13 with "Type mismatch",
    // including an empty string and "True" for an integer key.
    QTest::newRow("Boolean yes") << u"DoMirroring"_s << u"yes"_s << 13 << u"Type mismatch"_s;
    QTest::newRow("Boolean empty") << u"AlertNew"_s << u""_s << 13 << u"Type mismatch"_s;
    QTest::newRow("Boolean word with a tail")
        << u"Float"_s << u"Truely"_s << 13 << u"Type mismatch"_s;
    QTest::newRow("Boolean number with a tail")
        << u"AlertList"_s << u"1x"_s << 13 << u"Type mismatch"_s;
    QTest::newRow("Boolean sign alone") << u"FilterDefault"_s << u"-"_s << 13 << u"Type mismatch"_s;
    QTest::newRow("integer letters") << u"ExpireInterval"_s << u"abc"_s << 13 << u"Type mismatch"_s;
    QTest::newRow("integer with a tail")
        << u"MirrorInterval"_s << u"12abc"_s << 13 << u"Type mismatch"_s;
    QTest::newRow("integer empty") << u"FormWidth"_s << u""_s << 13 << u"Type mismatch"_s;
    QTest::newRow("integer fraction") << u"FormHeight"_s << u"1.5"_s << 13 << u"Type mismatch"_s;
    QTest::newRow("integer True") << u"MaxLogSize"_s << u"True"_s << 13 << u"Type mismatch"_s;
    // Integer text that parses but lies outside qint32 gives 6 with "Overflow", even when it is
    // too large for 64 bits.
    QTest::newRow("integer one too big")
        << u"TextColour"_s << u"2147483648"_s << 6 << u"Overflow"_s;
    QTest::newRow("integer one too small")
        << u"BackColour"_s << u"-2147483649"_s << 6 << u"Overflow"_s;
    QTest::newRow("integer beyond 64 bits")
        << u"ExpireInterval"_s << u"99999999999999999999999"_s << 6 << u"Overflow"_s;
}

void tst_settings::badStoredText() {
    QFETCH(QString, sKey);
    QFETCH(QString, sStored);
    QFETCH(qint32, lNumber);
    QFETCH(QString, sDescription);
    TestSettings objSettings;
    objSettings.SetStoredText(sKey, sStored);

    // QFAIL is reached only if the getter returns normally.
    try {
        KeyNamed(sKey).fnRead(*objSettings);
        QFAIL("the read did not fail");
    } catch (const AppError& objError) {
        QCOMPARE(objError.Number(), lNumber);
        QCOMPARE(objError.Description(), sDescription);
        // The source names the getter, for example "clsSettings.DoMirroring()" for the first row.
        QCOMPARE(objError.Source(), u"clsSettings."_s + sKey + u"()"_s);
    }
}

// An empty text must be stored as an empty value and read back empty, not replaced by the default
// message, both here and through OpenCopy.
void tst_settings::emptyTextIsNotTheDefault() {
    TestSettings objSettings;
    objSettings->SetBlockedMsg(QString());

    QCOMPARE(objSettings.StoredText(u"BlockedMsg"_s), u""_s);
    QCOMPARE(objSettings->BlockedMsg(), QString());
    QCOMPARE(objSettings.OpenCopy()->BlockedMsg(), QString());
}

void tst_settings::textRoundTrip_data() {
    QTest::addColumn<QString>("sKey");
    QTest::addColumn<QString>("sText");

    QTest::newRow("blocked ranges joined by code 0")
        << u"BlockedIPs"_s << WithCodes(u"10.0.0.1~10.0.0.5-10.0.0.9~192.168.1.1"_s);
    QTest::newRow("fake servers, digits after codes 0 and 1")
        << u"FakeServers"_s << WithCodes(u"Name^Desc^10.0.0.1^5500^3~0ther^1^2.2.2.2^5500^0~"_s);
    QTest::newRow("code 0 alone") << u"BlockedIPs"_s << WithCodes(u"~"_s);
    QTest::newRow("codes 0 and 1 at both ends") << u"FakeServers"_s << WithCodes(u"~^x^~"_s);
    // Every code from 0 to 255 in one text.
    QTest::newRow("every Latin-1 character") << u"BlockedMsg"_s << AllOfLatin1();
    QTest::newRow("spaces around") << u"BlockedMsg"_s << u"  banned  "_s;
    // Texts that look like backslash escapes, a QSettings "@Variant(" typed value, or INI
    // punctuation must come back unchanged rather than interpreted.
    QTest::newRow("looks like an escape") << u"BlockedMsg"_s << u"\\x41\\0\\n"_s;
    QTest::newRow("looks like a typed value") << u"BlockedMsg"_s << u"@Variant(x)"_s;
    QTest::newRow("commas, semicolons, quotes") << u"BlockedMsg"_s << u"a,b;c=d\"e"_s;
}

void tst_settings::textRoundTrip() {
    QFETCH(QString, sKey);
    QFETCH(QString, sText);
    TestSettings objSettings;
    const Key& objKey = KeyNamed(sKey);

    // The text is passed as a QVariant holding a QString and converted for the setter.
    objKey.fnWrite(*objSettings, sText);

    QCOMPARE(objKey.fnRead(*objSettings).toString(), sText);
    QCOMPARE(objKey.fnRead(*objSettings.OpenCopy()).toString(), sText);
}

void tst_settings::passwordNeverInTheClear_data() {
    QTest::addColumn<bool>("bEncrypted");

    QTest::newRow("kept in memory") << false;
    QTest::newRow("encrypted in the file") << true;
}

// Runs once with a store held only in memory and once with the file-based encrypted store; in both
// cases the file must not hold the password's words.
void tst_settings::passwordNeverInTheClear() {
    QFETCH(bool, bEncrypted);
    const QString sPassword = u"correct horse battery"_s;
    QTemporaryDir objFolder;
    const QString sFile = objFolder.filePath(u"settings.ini"_s);
    std::unique_ptr<PasswordStore> pStore =
        bEncrypted ? PasswordStore::Open(PasswordBackend::EncryptedFile, sFile, objFolder.path())
                   : std::make_unique<MemoryPasswordStore>();
    clsSettings objSettings(sFile, std::move(pStore));
    // Writing another key makes sure the file exists, so the byte checks below look at a real
    // file.
    objSettings.SetRequirePassword(true);

    objSettings.SetPassword(sPassword);

    QCOMPARE(objSettings.Password(), sPassword);
    QVERIFY(!FileBytes(sFile).contains("correct"));
    QVERIFY(!FileBytes(sFile).contains("horse"));
}

void tst_settings::failedWriteRaises() {
    QTemporaryDir objFolder;
    // A plain file is created where a folder is expected, so the settings path beneath it cannot
    // be written.
    QFile objBlocker(objFolder.filePath(u"not-a-folder"_s));
    QVERIFY(objBlocker.open(QIODevice::WriteOnly));
    objBlocker.close();
    clsSettings objSettings(objBlocker.fileName() + u"/settings.ini"_s,
                            std::make_unique<MemoryPasswordStore>());

    try {
        // The setter must throw; reaching QFAIL means the write went through.
        objSettings.SetExpireInterval(30);
        QFAIL("the write did not fail");
    } catch (const AppError& objError) {
        // The failing write gives number 75, with the setter as the source.
        QCOMPARE(objError.Number(), 75);
        QCOMPARE(objError.Source(), u"clsSettings.SetExpireInterval()"_s);
    }
}

// The filter tests defined below are still slots, because the class declaration above lists them.
QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"

void tst_settings::filtersRead_data() {
    QTest::addColumn<QString>("sStored");
    QTest::addColumn<QStringList>("arrKeys");

    // A null text means the key is not stored at all, unlike the "" stored by other rows.
    QTest::newRow("absent") << QString() << QStringList();
    QTest::newRow("two commas alone") << u",,"_s << QStringList();
    // Rules are split on commas and fields on '|'; the unknown kind "7|x" is dropped, and the
    // rules on either side keep their order.
    QTest::newRow("unknown kind between two rules")
        << u"1|games|1|0|0|1|No games,7|x,3|5500|5500|0|1|Standard port"_s
        << QStringList{u"1|games|1|0|0|1|No games"_s, u"3|5500|5500|0|1|Standard port"_s};
    QTest::newRow("a duplicate is skipped")
        << u"5|0|2|1|1|Few,5|0|2|1|1|Few"_s << QStringList{u"5|0|2|1|1|Few"_s};
    QTest::newRow("addresses in canonical form")
        << u"4|010.0.0.1|10.0.0.9|1|0|LAN"_s << QStringList{u"4|10.0.0.1|10.0.0.9|1|0|LAN"_s};
    // A rule that is not valid is not dropped but kept with its text unchanged.
    QTest::newRow("a rule that is not valid is kept as it was")
        << u"2|spam|1"_s << QStringList{u"2|spam|1"_s};
}

void tst_settings::filtersRead() {
    QFETCH(QString, sStored);
    QFETCH(QStringList, arrKeys);
    TestSettings objSettings;
    // Only a non-null row is stored, so the "absent" row reads from a missing key.
    if (!sStored.isNull())
        objSettings.SetStoredText(u"Filters"_s, sStored);

    QStringList arrRead;
    const auto colFilters = objSettings->Filters();
    // Collects each rule's key in read order, to compare with the expected list.
    for (const auto& objMember : *colFilters)
        arrRead << objMember.sKey;
    QCOMPARE(arrRead, arrKeys);
}

void tst_settings::filtersWriteBackWhatWasRead() {
    TestSettings objSettings;
    // Mixes a valid rule, an address range and a rule that is not valid, so writing back must keep
    // all three exactly.
    const QString sStored =
        u"1|games|1|0|0|1|No games,4|192.168.0.0|192.168.255.255|1|0|LAN,2|spam|1"_s;
    objSettings.SetStoredText(u"Filters"_s, sStored);
    // Writing back the rules just read must reproduce the stored text byte for byte.
    objSettings->SetFilters(*objSettings->Filters());
    QCOMPARE(objSettings.StoredText(u"Filters"_s), sStored);

    // An empty rule set is stored as an empty string and reads back as zero rules.
    objSettings->SetFilters(clsFilterRules());
    QCOMPARE(objSettings.StoredText(u"Filters"_s), QString(u""_s));
    QCOMPARE(objSettings->Filters()->Count(), 0);
}
