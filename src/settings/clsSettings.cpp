/*
 * Reads and writes the tracker's settings as text values in an INI file, under the section
 * "Settings", and delegates the password to a PasswordStore. Getters go through ReadBoolean,
 * ReadLong or ReadText, which return the given default only when the key is absent; otherwise they
 * convert the stored text and throw an AppError when it does not convert. Setters turn the value
 * into text ("True" or "False", a decimal number, or the text as is), and Write syncs the file at
 * once, throwing when it cannot be written. Filters and TrackerMirrors each pack a list into one
 * comma-joined value.
 */
#include "settings/clsSettings.h"

#include "filters/IFilterRule.h"
#include "filters/clsFilterRules.h"
#include "logging/AppError.h"

#include <QStandardPaths>
#include <QStringList>

#include <limits>

namespace {

// The classic runtime's number for a file that cannot be written.
constexpr qint32 lPathFileAccessError = 75;

// Any result but Done is turned into an AppError by Fail.
enum class Conversion { Done, TypeMismatch, Overflow };

// "True" or "False" in any letter case, or a decimal number: 0 is false, any
// other number true.
Conversion ToBoolean(QStringView sText, bool& bValue) {
    sText = sText.trimmed();
    if (sText.compare(u"True", Qt::CaseInsensitive) == 0) {
        bValue = true;
        return Conversion::Done;
    }
    if (sText.compare(u"False", Qt::CaseInsensitive) == 0) {
        bValue = false;
        return Conversion::Done;
    }
    // After an optional sign, only digits and at most one point may follow. So "0.0" gives false,
    // "-2" and "0.5" give true, and "1.2.3", "." and "yes" are mismatches.
    qsizetype i = 0;
    if (i < sText.size() && (sText[i] == u'-' || sText[i] == u'+'))
        ++i;
    bool bDigits = false;
    bool bNonZero = false;
    bool bPoint = false;
    for (; i < sText.size(); ++i) {
        const char16_t c = sText[i].unicode();
        if (c >= u'0' && c <= u'9') {
            bDigits = true;
            bNonZero = bNonZero || c != u'0';
        } else if (c == u'.' && !bPoint) {
            bPoint = true;
        } else {
            return Conversion::TypeMismatch;
        }
    }
    if (!bDigits)
        return Conversion::TypeMismatch;
    // The result depends only on whether some digit is nonzero, so a long number can never
    // overflow here.
    bValue = bNonZero;
    return Conversion::Done;
}

// A decimal integer with an optional sign; digits beyond 32 bits overflow.
Conversion ToLong(QStringView sText, qint32& lValue) {
    sText = sText.trimmed();
    // The sign is set aside only for the character check below; the conversion is given the
    // trimmed text whole.
    const QStringView sDigits =
        sText.startsWith(u'-') || sText.startsWith(u'+') ? sText.sliced(1) : sText;
    if (sDigits.isEmpty())
        return Conversion::TypeMismatch;
    for (const QChar c : sDigits) {
        if (c < u'0' || c > u'9')
            return Conversion::TypeMismatch;
    }
    bool bOk = false;
    // Once every character is a digit, a failed wide conversion can only mean too many digits, so
    // it is reported as overflow. Likewise "2147483648" is Overflow, while "-2147483648" converts.
    const qlonglong lWide = sText.toLongLong(&bOk);
    if (!bOk || lWide < std::numeric_limits<qint32>::min() ||
        lWide > std::numeric_limits<qint32>::max())
        return Conversion::Overflow;
    lValue = qint32(lWide);
    return Conversion::Done;
}

[[noreturn]] void Fail(Conversion eResult, QStringView sMember) {
    // The key doubles as the member name, so a bad "ExpireInterval" is reported from
    // "clsSettings.ExpireInterval()".
    const QString sSource = QStringLiteral("clsSettings.%1()").arg(sMember);
    if (eResult == Conversion::Overflow)
        throw AppError(AppError::Overflow, sSource, QStringLiteral("Overflow"));
    throw AppError(AppError::TypeMismatch, sSource, QStringLiteral("Type mismatch"));
}

} // namespace

// Uses the per-user file and an Automatic password store, whose construction may wait for the
// secret service to answer.
clsSettings::clsSettings()
    : clsSettings(UserFilePath(), PasswordStore::Open(PasswordBackend::Automatic, UserFilePath(),
                                                      UserKeyFolder())) {}

clsSettings::clsSettings(const QString& sFilePath, std::unique_ptr<PasswordStore> pPasswordStore)
    : m_objStore(sFilePath, QSettings::IniFormat), m_pPasswordStore(std::move(pPasswordStore)) {
    // Every key below lives in this section, which is the same one the encrypted password store
    // addresses as "Settings/Password" in the same file.
    m_objStore.beginGroup(QStringLiteral("Settings"));
}

clsSettings::~clsSettings() = default;

// The temporary QSettings is used only to ask for the path of the per-user INI file.
QString clsSettings::UserFilePath() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orvane"),
                     QStringLiteral("Velmora Hotline Tracker"))
        .fileName();
}

// The folder for the password key file; MakeKey creates it when it is missing.
QString clsSettings::UserKeyFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// A present but unreadable value throws rather than falling back, so a hand-damaged entry never
// quietly becomes the default. An empty value counts as present and is a mismatch.
bool clsSettings::ReadBoolean(QStringView sKey, bool bDefault) const {
    const QVariant vntStored = m_objStore.value(sKey);
    if (!vntStored.isValid())
        return bDefault;
    bool bValue = false;
    const Conversion eResult = ToBoolean(vntStored.toString(), bValue);
    if (eResult != Conversion::Done)
        Fail(eResult, sKey);
    return bValue;
}

qint32 clsSettings::ReadLong(QStringView sKey, qint32 lDefault) const {
    // Same rule as ReadBoolean: the default is used only when the key is absent, and any other
    // unreadable text throws.
    const QVariant vntStored = m_objStore.value(sKey);
    if (!vntStored.isValid())
        return lDefault;
    qint32 lValue = 0;
    const Conversion eResult = ToLong(vntStored.toString(), lValue);
    if (eResult != Conversion::Done)
        Fail(eResult, sKey);
    return lValue;
}

QString clsSettings::ReadText(QStringView sKey, const QString& sDefault) const {
    const QVariant vntStored = m_objStore.value(sKey);
    if (!vntStored.isValid())
        return sDefault;
    // QSettings splits a hand-edited value with bare commas into a list.
    if (vntStored.typeId() == QMetaType::QStringList)
        return vntStored.toStringList().join(u',');
    return vntStored.toString();
}

void clsSettings::WriteBoolean(QStringView sKey, bool bValue) {
    Write(sKey, bValue ? QStringLiteral("True") : QStringLiteral("False"));
}

void clsSettings::WriteLong(QStringView sKey, qint32 lValue) {
    Write(sKey, QString::number(lValue));
}

void clsSettings::WriteText(QStringView sKey, const QString& sValue) {
    Write(sKey, sValue);
}

// Every setter ends here: the value is synced at once, and a status other than NoError after the
// sync throws, naming the setter as "clsSettings.Set" plus the key.
void clsSettings::Write(QStringView sKey, const QString& sText) {
    m_objStore.setValue(sKey, sText);
    m_objStore.sync();
    if (m_objStore.status() != QSettings::NoError)
        throw AppError(lPathFileAccessError, QStringLiteral("clsSettings.Set%1()").arg(sKey),
                       QStringLiteral("Path/File access error"));
}

// The defaults here and below apply only to a missing key; a key emptied by hand throws for
// booleans and numbers but reads as empty for text.
bool clsSettings::RefuseBlocked() const {
    return ReadBoolean(u"RefuseBlocked", true);
}
void clsSettings::SetRefuseBlocked(bool bRefuseBlocked) {
    WriteBoolean(u"RefuseBlocked", bRefuseBlocked);
}

// Clearing the message stores an empty value, which then reads as empty, not as this default.
QString clsSettings::BlockedMsg() const {
    return ReadText(u"BlockedMsg", QStringLiteral("You have been banned from using this tracker"));
}
void clsSettings::SetBlockedMsg(const QString& sBlockedMsg) {
    WriteText(u"BlockedMsg", sBlockedMsg);
}

bool clsSettings::DoHitLogging() const {
    return ReadBoolean(u"DoHitLogging", false);
}
void clsSettings::SetDoHitLogging(bool bDoHitLogging) {
    WriteBoolean(u"DoHitLogging", bDoHitLogging);
}

bool clsSettings::DoServerLogging() const {
    return ReadBoolean(u"DoServerLogging", false);
}
void clsSettings::SetDoServerLogging(bool bDoServerLogging) {
    WriteBoolean(u"DoServerLogging", bDoServerLogging);
}

bool clsSettings::DoDisplayLogging() const {
    return ReadBoolean(u"DoDisplayLogging", false);
}
void clsSettings::SetDoDisplayLogging(bool bDoDisplayLogging) {
    WriteBoolean(u"DoDisplayLogging", bDoDisplayLogging);
}

qint32 clsSettings::ExpireInterval() const {
    return ReadLong(u"ExpireInterval", 15);
}
void clsSettings::SetExpireInterval(qint32 lExpireInterval) {
    WriteLong(u"ExpireInterval", lExpireInterval);
}

qint32 clsSettings::FormHeight() const {
    return ReadLong(u"FormHeight", 3510);
}
void clsSettings::SetFormHeight(qint32 lFormHeight) {
    WriteLong(u"FormHeight", lFormHeight);
}

qint32 clsSettings::FormWidth() const {
    return ReadLong(u"FormWidth", 6240);
}
void clsSettings::SetFormWidth(qint32 lFormWidth) {
    WriteLong(u"FormWidth", lFormWidth);
}

qint32 clsSettings::MaxLogSize() const {
    return ReadLong(u"MaxLogSize", 5);
}
void clsSettings::SetMaxLogSize(qint32 lMaxLogSize) {
    WriteLong(u"MaxLogSize", lMaxLogSize);
}

bool clsSettings::RestrictLogSize() const {
    return ReadBoolean(u"RestrictLogSize", true);
}
void clsSettings::SetRestrictLogSize(bool bRestrictLogSize) {
    WriteBoolean(u"RestrictLogSize", bRestrictLogSize);
}

bool clsSettings::ShowLogTimestamp() const {
    return ReadBoolean(u"ShowLogTimestamp", true);
}
void clsSettings::SetShowLogTimestamp(bool bShowLogTimestamp) {
    WriteBoolean(u"ShowLogTimestamp", bShowLogTimestamp);
}

bool clsSettings::ShowLogServerAdd() const {
    return ReadBoolean(u"ShowLogServerAdd", true);
}
void clsSettings::SetShowLogServerAdd(bool bShowLogServerAdd) {
    WriteBoolean(u"ShowLogServerAdd", bShowLogServerAdd);
}

bool clsSettings::ShowLogServerExpire() const {
    return ReadBoolean(u"ShowLogServerExpire", true);
}
void clsSettings::SetShowLogServerExpire(bool bShowLogServerExpire) {
    WriteBoolean(u"ShowLogServerExpire", bShowLogServerExpire);
}

bool clsSettings::ShowLogServerFiltered() const {
    return ReadBoolean(u"ShowLogServerFiltered", true);
}
void clsSettings::SetShowLogServerFiltered(bool bShowLogServerFiltered) {
    WriteBoolean(u"ShowLogServerFiltered", bShowLogServerFiltered);
}

bool clsSettings::ShowLogMirrors() const {
    return ReadBoolean(u"ShowLogMirrors", true);
}
void clsSettings::SetShowLogMirrors(bool bShowLogMirrors) {
    WriteBoolean(u"ShowLogMirrors", bShowLogMirrors);
}

bool clsSettings::ShowLogBadPass() const {
    return ReadBoolean(u"ShowLogBadPass", true);
}
void clsSettings::SetShowLogBadPass(bool bShowLogBadPass) {
    WriteBoolean(u"ShowLogBadPass", bShowLogBadPass);
}

bool clsSettings::ShowLogListReq() const {
    return ReadBoolean(u"ShowLogListReq", true);
}
void clsSettings::SetShowLogListReq(bool bShowLogListReq) {
    WriteBoolean(u"ShowLogListReq", bShowLogListReq);
}

bool clsSettings::FilterDefault() const {
    return ReadBoolean(u"FilterDefault", true);
}
void clsSettings::SetFilterDefault(bool bFilterDefault) {
    WriteBoolean(u"FilterDefault", bFilterDefault);
}

// Rule strings joined by ","; a piece whose kind is unknown, or that the list
// refuses, is skipped and the others load.
std::unique_ptr<clsFilterRules> clsSettings::Filters() const {
    auto colFilters = std::make_unique<clsFilterRules>();
    // A missing key and an empty value both give an empty rule list.
    const QString sStored = ReadText(u"Filters", QString());
    if (sStored.isEmpty())
        return colFilters;
    for (const QString& sPiece : sStored.split(QLatin1Char(','))) {
        // The first character picks the rule kind. An empty piece, as from ",," or a trailing
        // comma, gives null just as an unknown kind does.
        std::unique_ptr<IFilterRule> objRule =
            sPiece.isEmpty() ? nullptr : CreateFilterRule(sPiece.front());
        if (!objRule)
            continue;
        try {
            // The whole piece, kind character included, goes to the rule. An AppError from
            // building or adding it drops only this piece.
            objRule->BuildFromString(sPiece);
            colFilters->Add(std::move(objRule));
        } catch (const AppError&) {
            // A duplicate of a rule already read.
        }
    }
    return colFilters;
}
void clsSettings::SetFilters(const clsFilterRules& colFilters) {
    // Writes the format Filters reads back; an empty rule list stores an empty value, which reads
    // back as no rules.
    QStringList arrPieces;
    for (const auto& objMember : colFilters)
        arrPieces << objMember.objRule->WriteToString();
    WriteText(u"Filters", arrPieces.join(QLatin1Char(',')));
}

// One piece per source, joined by ",": "1" or "0" for Enabled, then the
// address. Every piece is a source, an empty one too.
MirrorList clsSettings::TrackerMirrors() const {
    MirrorList colTrackerMirrors;
    // "1alpha,0beta" gives alpha enabled and beta disabled. Any first character other than "1"
    // means disabled, and it is removed from the address either way.
    const QString sStored = ReadText(u"TrackerMirrors", QString());
    if (sStored.isEmpty())
        return colTrackerMirrors;
    // A value of "," gives two sources with empty addresses, because only a wholly empty value
    // means no sources.
    for (const QString& sPiece : sStored.split(QLatin1Char(',')))
        colTrackerMirrors << clsMirroredTracker{sPiece.mid(1), sPiece.startsWith(QLatin1Char('1'))};
    return colTrackerMirrors;
}
void clsSettings::SetTrackerMirrors(const MirrorList& colTrackerMirrors) {
    // The inverse of TrackerMirrors: a single source with an empty address is stored as "0" and
    // reads back as that source, while an empty list stores an empty value.
    QStringList arrPieces;
    for (const clsMirroredTracker& objSource : colTrackerMirrors)
        arrPieces << (objSource.Enabled ? QLatin1Char('1') : QLatin1Char('0')) + objSource.Address;
    WriteText(u"TrackerMirrors", arrPieces.join(QLatin1Char(',')));
}

qint32 clsSettings::MirrorInterval() const {
    return ReadLong(u"MirrorInterval", 20);
}
void clsSettings::SetMirrorInterval(qint32 lMirrorInterval) {
    WriteLong(u"MirrorInterval", lMirrorInterval);
}

bool clsSettings::DoMirroring() const {
    return ReadBoolean(u"DoMirroring", false);
}
void clsSettings::SetDoMirroring(bool bDoMirroring) {
    WriteBoolean(u"DoMirroring", bDoMirroring);
}

QString clsSettings::BlockedIPs() const {
    return ReadText(u"BlockedIPs", QString());
}
void clsSettings::SetBlockedIPs(const QString& sBlockedIPs) {
    WriteText(u"BlockedIPs", sBlockedIPs);
}

QString clsSettings::FakeServers() const {
    // The raw record text, separators included; FakeServers::LoadFakeServers splits and parses it.
    return ReadText(u"FakeServers", QString());
}
void clsSettings::SetFakeServers(const QString& sFakeServers) {
    WriteText(u"FakeServers", sFakeServers);
}

qint32 clsSettings::TextColour() const {
    return ReadLong(u"TextColour", 16777215);
}
void clsSettings::SetTextColour(qint32 lColour) {
    WriteLong(u"TextColour", lColour);
}

qint32 clsSettings::BackColour() const {
    return ReadLong(u"BackColour", 12615680);
}
void clsSettings::SetBackColour(qint32 lColour) {
    WriteLong(u"BackColour", lColour);
}

bool clsSettings::AlertNew() const {
    return ReadBoolean(u"AlertNew", true);
}
void clsSettings::SetAlertNew(bool bAlertNew) {
    WriteBoolean(u"AlertNew", bAlertNew);
}

bool clsSettings::AlertExpire() const {
    return ReadBoolean(u"AlertExpire", true);
}
void clsSettings::SetAlertExpire(bool bAlertExpire) {
    WriteBoolean(u"AlertExpire", bAlertExpire);
}

bool clsSettings::AlertList() const {
    return ReadBoolean(u"AlertList", true);
}
void clsSettings::SetAlertList(bool bAlertList) {
    WriteBoolean(u"AlertList", bAlertList);
}

bool clsSettings::Float() const {
    return ReadBoolean(u"Float", false);
}
void clsSettings::SetFloat(bool bFloat) {
    WriteBoolean(u"Float", bFloat);
}

bool clsSettings::RequirePassword() const {
    return ReadBoolean(u"RequirePassword", false);
}
void clsSettings::SetRequirePassword(bool bRequirePassword) {
    WriteBoolean(u"RequirePassword", bRequirePassword);
}

QString clsSettings::Password() const {
    // The password never goes through this object's QSettings: it comes from the store chosen at
    // construction, which read it once when it was created.
    return m_pPasswordStore->Password();
}
void clsSettings::SetPassword(const QString& sPasword) {
    // Returns as soon as the store holds the new value in memory; with the secret service the
    // protected copy may be written later and is reported through the store's Saved signal.
    m_pPasswordStore->SetPassword(sPasword);
}
