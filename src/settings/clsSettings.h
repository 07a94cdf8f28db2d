#pragma once

#include "settings/PasswordStore.h"
#include "settings/clsMirroredTracker.h"

#include <QSettings>
#include <QString>
#include <QStringView>

#include <memory>

class clsFilterRules;

// The tracker's persistent settings: one property per key of the group
// "Settings" in a per-user INI file. Nothing is cached here: every read asks
// QSettings (whose in-memory copy of the file makes it a map lookup) and every
// write goes to the file at once. Only the password is held in memory, by its
// PasswordStore, so that no read of it waits on a keyring.
//
// Values are the tracker's own texts: Booleans "True"/"False", numbers in
// decimal, text unchanged (QSettings' INI escaping keeps the characters of
// code 0 and 1 and Latin-1 exactly). An absent key reads as its default; a
// stored text that does not convert fails the read with an AppError.
class clsSettings {
public:
    // The operator's settings: UserFilePath(), with the password in the secret
    // service or, where none answers, encrypted under a key in UserKeyFolder().
    clsSettings();
    clsSettings(const QString& sFilePath, std::unique_ptr<PasswordStore> pPasswordStore);
    ~clsSettings();
    clsSettings(const clsSettings&) = delete;
    clsSettings& operator=(const clsSettings&) = delete;

    static QString UserFilePath();
    static QString UserKeyFolder();
    QString FilePath() const { return m_objStore.fileName(); }
    PasswordStore& PasswordStorage() { return *m_pPasswordStore; }

    bool RefuseBlocked() const;
    void SetRefuseBlocked(bool bRefuseBlocked);
    QString BlockedMsg() const;
    void SetBlockedMsg(const QString& sBlockedMsg);
    bool DoHitLogging() const;
    void SetDoHitLogging(bool bDoHitLogging);
    bool DoServerLogging() const;
    void SetDoServerLogging(bool bDoServerLogging);
    bool DoDisplayLogging() const;
    void SetDoDisplayLogging(bool bDoDisplayLogging);
    qint32 ExpireInterval() const;
    void SetExpireInterval(qint32 lExpireInterval);
    qint32 FormHeight() const;
    void SetFormHeight(qint32 lFormHeight);
    qint32 FormWidth() const;
    void SetFormWidth(qint32 lFormWidth);
    qint32 MaxLogSize() const;
    void SetMaxLogSize(qint32 lMaxLogSize);
    bool RestrictLogSize() const;
    void SetRestrictLogSize(bool bRestrictLogSize);
    bool ShowLogTimestamp() const;
    void SetShowLogTimestamp(bool bShowLogTimestamp);
    bool ShowLogServerAdd() const;
    void SetShowLogServerAdd(bool bShowLogServerAdd);
    bool ShowLogServerExpire() const;
    void SetShowLogServerExpire(bool bShowLogServerExpire);
    bool ShowLogServerFiltered() const;
    void SetShowLogServerFiltered(bool bShowLogServerFiltered);
    bool ShowLogMirrors() const;
    void SetShowLogMirrors(bool bShowLogMirrors);
    bool ShowLogBadPass() const;
    void SetShowLogBadPass(bool bShowLogBadPass);
    bool ShowLogListReq() const;
    void SetShowLogListReq(bool bShowLogListReq);
    bool FilterDefault() const;
    void SetFilterDefault(bool bFilterDefault);
    // A fresh rule list for the caller to own, read from the stored rule strings.
    std::unique_ptr<clsFilterRules> Filters() const;
    void SetFilters(const clsFilterRules& colFilters);
    // The other trackers to mirror, in their stored order.
    MirrorList TrackerMirrors() const;
    void SetTrackerMirrors(const MirrorList& colTrackerMirrors);
    qint32 MirrorInterval() const;
    void SetMirrorInterval(qint32 lMirrorInterval);
    bool DoMirroring() const;
    void SetDoMirroring(bool bDoMirroring);
    QString BlockedIPs() const;
    void SetBlockedIPs(const QString& sBlockedIPs);
    QString FakeServers() const;
    void SetFakeServers(const QString& sFakeServers);
    qint32 TextColour() const;
    void SetTextColour(qint32 lColour);
    qint32 BackColour() const;
    void SetBackColour(qint32 lColour);
    bool AlertNew() const;
    void SetAlertNew(bool bAlertNew);
    bool AlertExpire() const;
    void SetAlertExpire(bool bAlertExpire);
    bool AlertList() const;
    void SetAlertList(bool bAlertList);
    bool Float() const;
    void SetFloat(bool bFloat);
    bool RequirePassword() const;
    void SetRequirePassword(bool bRequirePassword);
    QString Password() const;
    void SetPassword(const QString& sPasword);

private:
    bool ReadBoolean(QStringView sKey, bool bDefault) const;
    qint32 ReadLong(QStringView sKey, qint32 lDefault) const;
    QString ReadText(QStringView sKey, const QString& sDefault) const;
    void WriteBoolean(QStringView sKey, bool bValue);
    void WriteLong(QStringView sKey, qint32 lValue);
    void WriteText(QStringView sKey, const QString& sValue);
    void Write(QStringView sKey, const QString& sText);

    QSettings m_objStore;
    std::unique_ptr<PasswordStore> m_pPasswordStore;
};
