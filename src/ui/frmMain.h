#pragma once

#include "tracker/HostView.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class ActivityLog;
class TrackerHost;

// The operator's window: the three counters and the activity log.
class frmMain : public QWidget, public HostView {
    Q_OBJECT

public:
    explicit frmMain(QWidget* pParent = nullptr);

    // Shows the host's counters and activity log; call once the host started.
    void Attach(TrackerHost& objHost);

    void ReCalculateCounts() override;
    void ShowListingCount() override;
    void RaiseAlert() override;
    void ShowError(const QString& sTitle, const QString& sText) override;

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void ShowEntry(const QString& sEntry, bool bTextCut);

    TrackerHost* m_pHost = nullptr;
    QLabel* lblListingCount;
    QLabel* lblServerCount;
    QLabel* lblUserCount;
    QPlainTextEdit* txtData;
};
