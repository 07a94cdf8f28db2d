/*
 * Shows the tracker's listing, server and user counts and its activity text in one window. Attach
 * links the window to a host, loads the activity text kept so far and then follows new entries.
 * The count methods read through the host's context and do nothing before start-up has created it.
 * Closing the window shuts the host down first.
 */
#include "ui/frmMain.h"

#include "logging/ActivityLog.h"
#include "tracker/TrackerHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QLabel* Counter(const char* sObjectName) {
    auto* pLabel = new QLabel(QStringLiteral("0"));
    // The object name lets callers find the label by name, for example with findChild.
    pLabel->setObjectName(QLatin1String(sObjectName));
    return pLabel;
}

} // namespace

frmMain::frmMain(QWidget* pParent)
    : QWidget(pParent), lblListingCount(Counter("lblListingCount")),
      lblServerCount(Counter("lblServerCount")), lblUserCount(Counter("lblUserCount")),
      txtData(new QPlainTextEdit) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Velmora Tracker"));
    resize(416, 234);

    auto* pStats = new QGroupBox(QStringLiteral("Stats"));
    pStats->setObjectName(QStringLiteral("Frame1"));
    auto* pCounters = new QFormLayout(pStats);
    pCounters->addRow(QStringLiteral("Listings:"), lblListingCount);
    pCounters->addRow(QStringLiteral("Servers:"), lblServerCount);
    pCounters->addRow(QStringLiteral("Users:"), lblUserCount);

    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->setReadOnly(true);
    txtData->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pStats);
    pLayout->addWidget(txtData, 1);
}

void frmMain::Attach(TrackerHost& objHost) {
    m_pHost = &objHost;
    // Before start-up there is no context, so nothing is loaded or followed.
    if (TrackerContext* pContext = objHost.Context()) {
        // The text kept so far is loaded before connecting, so each later entry is appended once.
        txtData->setPlainText(pContext->Activity.Text());
        connect(&pContext->Activity, &ActivityLog::EntryAdded, this, &frmMain::ShowEntry);
    }
    ReCalculateCounts();
    ShowListingCount();
}

void frmMain::ShowEntry(const QString& sEntry, bool bTextCut) {
    // bTextCut means the log dropped older text, so the whole text is reloaded instead of the
    // entry being appended.
    if (bTextCut && m_pHost && m_pHost->Context())
        txtData->setPlainText(m_pHost->Context()->Activity.Text());
    else
        txtData->appendPlainText(sEntry);
    // Keeps the newest entry in view.
    txtData->moveCursor(QTextCursor::End);
}

void frmMain::ReCalculateCounts() {
    if (!m_pHost || !m_pHost->Context())
        return;
    lblUserCount->setText(QString::number(m_pHost->Context()->Servers.UserCount()));
    lblServerCount->setText(QString::number(m_pHost->Context()->Servers.Count()));
}

void frmMain::ShowListingCount() {
    if (m_pHost && m_pHost->Context())
        lblListingCount->setText(QString::number(m_pHost->Context()->ListingCounter));
}

void frmMain::RaiseAlert() {
    QApplication::beep();
}

void frmMain::ShowError(const QString& sTitle, const QString& sText) {
    QMessageBox::critical(this, sTitle, sText);
}

void frmMain::closeEvent(QCloseEvent* pEvent) {
    // Shutdown runs before the close is accepted, while the host still exists, so the window size
    // is saved and the mirror clients are released.
    if (m_pHost)
        m_pHost->Shutdown();
    pEvent->accept();
}
