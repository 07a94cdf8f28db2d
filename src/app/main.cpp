/*
 * Creates the main window, starts a tracker host with default options that reports to it, then
 * attaches the host to the window before showing it and running the event loop.
 */
#include "tracker/TrackerHost.h"
#include "ui/frmMain.h"
#include "version.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));

    frmMain objWindow;
    TrackerHost objHost(HostOptions(), objWindow);
    objHost.Start();
    objWindow.Attach(objHost);
    objWindow.show();
    return QApplication::exec();
}
