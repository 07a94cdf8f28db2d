/*
 * Gives each test its own settings store on an INI file in a temporary folder, with passwords kept
 * in memory. The text helpers open that same file through QSettings directly, so a test can read
 * what the store wrote or plant values without going through it.
 */
#include "TestSettings.h"

#include "settings/MemoryPasswordStore.h"

#include <QFile>
#include <QSettings>

namespace {

QString GroupKey(const QString& sKey) {
    return QStringLiteral("Settings/") + sKey;
}

} // namespace

// m_objFolder is declared before m_pSettings, so the folder already exists when FilePath() is
// called here.
TestSettings::TestSettings()
    : m_pSettings(
          std::make_unique<clsSettings>(FilePath(), std::make_unique<MemoryPasswordStore>())) {
    Q_ASSERT(m_objFolder.isValid());
}

QString TestSettings::FilePath() const {
    return m_objFolder.filePath(QStringLiteral("settings.ini"));
}

QString TestSettings::StoredText(const QString& sKey) const {
    const QVariant vntStored = QSettings(FilePath(), QSettings::IniFormat).value(GroupKey(sKey));
    return vntStored.isValid() ? vntStored.toString() : QString();
}

void TestSettings::SetStoredText(const QString& sKey, const QString& sText) {
    QSettings objFile(FilePath(), QSettings::IniFormat);
    objFile.setValue(GroupKey(sKey), sText);
    // Flushes at once, so a store that reads the file next sees the edit.
    objFile.sync();
}

std::unique_ptr<clsSettings> TestSettings::OpenCopy() const {
    // The counter gives each copy its own name, copy1.ini, copy2.ini and so on, so earlier copies
    // are never overwritten.
    const QString sCopy = m_objFolder.filePath(QStringLiteral("copy%1.ini").arg(++m_lCopies));
    QFile::copy(FilePath(), sCopy);
    return std::make_unique<clsSettings>(sCopy, std::make_unique<MemoryPasswordStore>());
}
