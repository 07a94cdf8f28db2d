#pragma once

#include "settings/clsSettings.h"

#include <QTemporaryDir>

#include <memory>

// A settings store of the test's own: a fresh INI file in a temporary folder
// and the password in memory only, so no test touches the operator's settings
// or keyring.
//     TestSettings objSettings;
//     objSettings->SetExpireInterval(10);
class TestSettings {
public:
    TestSettings();

    clsSettings* operator->() const { return m_pSettings.get(); }
    clsSettings& operator*() const { return *m_pSettings; }

    QString FilePath() const;
    QString Folder() const { return m_objFolder.path(); }

    // The text stored under sKey of the group "Settings"; a null string when absent.
    QString StoredText(const QString& sKey) const;
    // Puts sText under sKey as a hand edit or an older version would have.
    void SetStoredText(const QString& sKey, const QString& sText);

    // A second store on a copy of the file, so that everything it reads comes
    // from the disk and not from the in-process cache of the first.
    std::unique_ptr<clsSettings> OpenCopy() const;

private:
    QTemporaryDir m_objFolder;
    std::unique_ptr<clsSettings> m_pSettings;
    mutable int m_lCopies = 0;
};
