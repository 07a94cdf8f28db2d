// The tracker service without a window, for the benchmark: a TrackerHost on
// 127.0.0.1 with ephemeral ports, default settings in a fresh file and a data
// folder that both live in a temporary folder removed on exit, and the host
// view that shows nothing.
//
// Prints "ports <tcp> <udp>" on stdout once both sockets are open, and runs
// until stdin closes or SIGTERM/SIGINT arrives.

#include "settings/MemoryPasswordStore.h"
#include "settings/clsSettings.h"
#include "tracker/HostView.h"
#include "tracker/TrackerHost.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// True when fd has nothing more to give: end of file or a hard error.
bool DrainedToEnd(int fd) {
    char arrScratch[512];
    const ssize_t lRead = read(fd, arrScratch, sizeof arrScratch);
    return lRead == 0 || (lRead < 0 && errno != EAGAIN && errno != EINTR);
}

} // namespace

int main(int argc, char** argv) {
    // Blocked before Qt starts any thread, so every thread leaves the stop
    // signals to the signalfd below.
    sigset_t setStop;
    sigemptyset(&setStop);
    sigaddset(&setStop, SIGTERM);
    sigaddset(&setStop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &setStop, nullptr);
    const int fdSignals = signalfd(-1, &setStop, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fdSignals < 0) {
        std::perror("orvane_bench_host: signalfd");
        return 1;
    }

    QCoreApplication app(argc, argv);
    QTemporaryDir objFolder;
    if (!objFolder.isValid()) {
        std::fprintf(stderr, "orvane_bench_host: no temporary folder: %s\n",
                     qPrintable(objFolder.errorString()));
        return 1;
    }

    HostOptions objOptions;
    objOptions.objBindAddress = QHostAddress(QHostAddress::LocalHost);
    objOptions.nListingPort = 0;
    objOptions.nRegistrationPort = 0;
    objOptions.sDataFolder = objFolder.filePath(QStringLiteral("data"));
    objOptions.fnCreateSettings = [sFile = objFolder.filePath(QStringLiteral("settings.ini"))] {
        return std::make_unique<clsSettings>(sFile, std::make_unique<MemoryPasswordStore>());
    };
    HostView objView;
    TrackerHost objHost(std::move(objOptions), objView);
    if (!objHost.Start()) {
        std::fprintf(stderr, "orvane_bench_host: the tracker did not start\n");
        return 1;
    }
    std::printf("ports %u %u\n", unsigned(objHost.ListingPort()),
                unsigned(objHost.RegistrationPort()));
    std::fflush(stdout);

    QSocketNotifier objStdin(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&objStdin, &QSocketNotifier::activated, &app, [&] {
        if (DrainedToEnd(STDIN_FILENO)) {
            objStdin.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QSocketNotifier objSignals(fdSignals, QSocketNotifier::Read);
    QObject::connect(&objSignals, &QSocketNotifier::activated, &app, [&] {
        objSignals.setEnabled(false);
        QCoreApplication::quit();
    });

    const int nResult = QCoreApplication::exec();
    objHost.Shutdown();
    close(fdSignals);
    return nResult;
}
