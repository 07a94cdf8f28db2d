#include "version.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));

    QWidget frmMain;
    frmMain.setWindowTitle(QStringLiteral("Velmora Tracker"));
    frmMain.resize(400, 300);
    frmMain.show();
    return QApplication::exec();
}
