#pragma once

#include "tracker/HostView.h"

#include <QStringList>

// A host view that counts what the service asked of it.
class RecordingView final : public HostView {
public:
    void ReCalculateCounts() override { ++nCountsShown; }
    void ShowListingCount() override { ++nListingCountsShown; }
    void RaiseAlert() override { ++nAlerts; }
    void ShowError(const QString& sTitle, const QString& sText) override {
        arrErrors << sTitle + QLatin1Char('|') + sText;
    }

    int nCountsShown = 0;
    int nListingCountsShown = 0;
    int nAlerts = 0;
    QStringList arrErrors;
};
