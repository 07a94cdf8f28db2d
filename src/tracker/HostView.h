#pragma once

#include <QString>

// What the service asks of the window that shows it. Headless, the host runs
// with a view that does nothing.
class HostView {
public:
    virtual ~HostView() = default;

    // Refresh the server and user counters.
    virtual void ReCalculateCounts() {}
    // Refresh the listing counter.
    virtual void ShowListingCount() {}
    // Flash the tray icon and beep.
    virtual void RaiseAlert() {}
    // Apply the stored window size and the log box's colours.
    virtual void ApplyWindowSettings() {}
    // Prepare the tray icon and apply the always-on-top setting.
    virtual void PrepareTray() {}
    // Store the window's size before it closes.
    virtual void SaveWindowSize() {}
    // Tell the operator about a failure, in a modal error box.
    virtual void ShowError(const QString& sTitle, const QString& sText) {
        Q_UNUSED(sTitle)
        Q_UNUSED(sText)
    }
};
