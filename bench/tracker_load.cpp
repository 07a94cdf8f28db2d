// Load generator and report of the tracker benchmark.
//
// Starts each server under test as a child process that prints "ports <tcp>
// <udp>" (Orvane's headless host and the reference tracker), drives it over
// 127.0.0.1 only, and prints one table with both side by side:
//   - registrations per second absorbed without loss: a fresh server per step
//     gets N distinct registrations at a paced rate; the listing must then hold
//     all N records; the rate steps up until one is lost (a step that lost is
//     tried once more before it counts);
//   - listing requests per second with 1,000 and with 10,000 listed servers:
//     a fixed number of clients, each connecting, sending "HTRK" 00 01,
//     reading the whole reply and closing, again and again for a fixed time,
//     with the p50 and p99 latency of those requests; both servers run side by
//     side and take turns in short rounds, so both see the same machine;
//   - the server's own CPU time per registration and per listing request,
//     which other programs running on the machine hardly change;
//   - resident memory per entry: VmRSS of the server before and after it
//     absorbed a number of registrations (read before any listing reply is
//     built, and again once its reply is cached), divided by that number;
//   - whether both servers send the same bytes for the same list;
//   - the targets: Orvane's listings/s at 1,000 servers at least half the
//     reference's, and at most 600 bytes per stored entry.
//
// Every loop is bounded both in count and in time. With two or more CPUs the
// server under test runs on CPU 1 and the load on CPU 0.
//
// Usage: tracker_load --orvane <orvane_bench_host> --reference <reference_tracker>
//                     [--seconds 5] [--clients 16] [--entries 50000]
// Exit status: 0 when every target is met, 3 when one is missed, 1 on failure.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef IP_BIND_ADDRESS_NO_PORT
#define IP_BIND_ADDRESS_NO_PORT 24
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The steps of the registration test, in datagrams per second.
constexpr std::array<double, 12> RegistrationRates = {5000,  10000, 15000,  20000,  30000,  40000,
                                                      60000, 80000, 120000, 160000, 240000, 320000};
// Each step sends about one second's worth, within these bounds. The listing's
// count field is 16 bits wide, so a step stays well below 65,536 entries.
constexpr std::size_t StepMinEntries = 5000;
constexpr std::size_t StepMaxEntries = 60000;
// A step counts when the load generator came this close to its rate.
constexpr double RateTolerance = 0.95;
// Listed servers of the two listing tests.
constexpr std::size_t SmallList = 1000;
constexpr std::size_t LargeList = 10000;
// Datagram ports start here and count up, one per registration.
constexpr std::uint16_t FirstPort = 1024;
// The listing test's time per server and list size is cut into this many
// rounds, the servers taking turns.
constexpr int ListingRounds = 10;
// A listing request that takes longer than this counts as failed.
constexpr double RequestTimeout = 2.0;
// Upper bound on the requests of one listing run, whatever the duration.
constexpr std::size_t MaxRequests = 5000000;
// Source addresses the listing clients take turns with, 127.0.0.2 and up, so
// that closed connections waiting out TIME_WAIT never exhaust the local ports.
constexpr std::uint32_t ClientAddresses = 32;
constexpr std::size_t BytesPerEntryTarget = 600;

double Seconds(Clock::time_point tFrom, Clock::time_point tTo) {
    return std::chrono::duration<double>(tTo - tFrom).count();
}

// The moment dSeconds from now.
Clock::time_point After(double dSeconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dSeconds));
}

void SleepSeconds(double dSeconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(dSeconds));
}

// Progress goes to stderr; the table alone goes to stdout.
void Note(const char* sFormat, ...) __attribute__((format(printf, 1, 2)));
void Note(const char* sFormat, ...) {
    va_list args;
    va_start(args, sFormat);
    std::fputs("[bench] ", stderr);
    std::vfprintf(stderr, sFormat, args);
    std::fputc('\n', stderr);
    va_end(args);
}

// 127.0.0.<lHost>:<nPort>.
sockaddr_in Loopback(std::uint16_t nPort, std::uint32_t lHost = 1) {
    sockaddr_in objAddress{};
    objAddress.sin_family = AF_INET;
    objAddress.sin_port = htons(nPort);
    objAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK - 1 + lHost);
    return objAddress;
}

bool PinToCpu(int nCpu) {
    cpu_set_t objSet;
    CPU_ZERO(&objSet);
    CPU_SET(nCpu, &objSet);
    return sched_setaffinity(0, sizeof objSet, &objSet) == 0;
}

// ---------------------------------------------------------------------------
// Servers under test

struct Server {
    std::string sName;
    std::string sPath;
};

// A running server: started with a pipe on stdin, stopped by closing it.
class Child {
public:
    Child(const Server& objServer, int nCpu) : m_sName(objServer.sName) {
        int arrIn[2], arrOut[2];
        if (pipe2(arrIn, O_CLOEXEC) || pipe2(arrOut, O_CLOEXEC))
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(arrIn[0], STDIN_FILENO);
            dup2(arrOut[1], STDOUT_FILENO);
            if (nCpu >= 0)
                PinToCpu(nCpu);
            execl(objServer.sPath.c_str(), objServer.sPath.c_str(), static_cast<char*>(nullptr));
            std::perror("exec");
            _exit(127);
        }
        close(arrIn[0]);
        close(arrOut[1]);
        m_fdStdin = arrIn[1];
        m_fdStdout = arrOut[0];
        if (m_pid > 0)
            ReadPorts();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    bool Running() const { return m_pid > 0 && m_nTcp != 0 && m_nUdp != 0; }
    pid_t Pid() const { return m_pid; }
    std::uint16_t TcpPort() const { return m_nTcp; }
    std::uint16_t UdpPort() const { return m_nUdp; }

    // Closes stdin, then asks with SIGTERM, then SIGKILL; bounded in time.
    void Stop() {
        if (m_fdStdin >= 0)
            close(m_fdStdin);
        m_fdStdin = -1;
        if (m_pid > 0) {
            if (!Reaped(5.0)) {
                kill(m_pid, SIGTERM);
                if (!Reaped(2.0)) {
                    kill(m_pid, SIGKILL);
                    Reaped(2.0);
                }
            }
            m_pid = -1;
        }
        if (m_fdStdout >= 0)
            close(m_fdStdout);
        m_fdStdout = -1;
    }

private:
    bool Reaped(double dSeconds) {
        const auto tEnd = After(dSeconds);
        while (Clock::now() < tEnd) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
                return true;
            SleepSeconds(0.005);
        }
        return false;
    }

    void ReadPorts() {
        std::string sLine;
        const auto tEnd = Clock::now() + std::chrono::seconds(15);
        while (sLine.find('\n') == std::string::npos && Clock::now() < tEnd) {
            pollfd objPoll{m_fdStdout, POLLIN, 0};
            if (poll(&objPoll, 1, 100) <= 0)
                continue;
            char arrChunk[256];
            const ssize_t lRead = read(m_fdStdout, arrChunk, sizeof arrChunk);
            if (lRead <= 0)
                break;
            sLine.append(arrChunk, std::size_t(lRead));
        }
        unsigned nTcp = 0, nUdp = 0;
        if (std::sscanf(sLine.c_str(), "ports %u %u", &nTcp, &nUdp) == 2 && nTcp < 65536 &&
            nUdp < 65536) {
            m_nTcp = std::uint16_t(nTcp);
            m_nUdp = std::uint16_t(nUdp);
        } else {
            Note("%s did not report its ports (got \"%s\")", m_sName.c_str(), sLine.c_str());
        }
    }

    std::string m_sName;
    pid_t m_pid = -1;
    int m_fdStdin = -1;
    int m_fdStdout = -1;
    std::uint16_t m_nTcp = 0;
    std::uint16_t m_nUdp = 0;
};

// VmRSS of a process in bytes; 0 when unknown.
std::size_t ResidentBytes(pid_t pid) {
    std::ifstream objStatus("/proc/" + std::to_string(pid) + "/status");
    std::string sLine;
    while (std::getline(objStatus, sLine))
        if (sLine.rfind("VmRSS:", 0) == 0)
            return std::size_t(std::strtoull(sLine.c_str() + 6, nullptr, 10)) * 1024;
    return 0;
}

// CPU time a process has had so far, user and system, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream objStats("/proc/" + std::to_string(pid) + "/schedstat");
    double dNanoseconds = 0;
    objStats >> dNanoseconds;
    return dNanoseconds / 1e9;
}

struct UdpQueue {
    bool bFound = false;
    std::uint64_t lQueued = 0;
    std::uint64_t lDrops = 0;
};

// The receive queue and drop count of the UDP socket bound to 127.0.0.1:nPort.
UdpQueue ReadUdpQueue(std::uint16_t nPort) {
    char sLocal[32];
    std::snprintf(sLocal, sizeof sLocal, "0100007F:%04X", unsigned(nPort));
    std::ifstream objTable("/proc/net/udp");
    std::string sLine;
    std::getline(objTable, sLine); // column titles
    while (std::getline(objTable, sLine)) {
        std::istringstream objFields(sLine);
        std::vector<std::string> arrFields;
        for (std::string sField; objFields >> sField;)
            arrFields.push_back(sField);
        if (arrFields.size() < 13 || arrFields[1] != sLocal)
            continue;
        UdpQueue objQueue;
        objQueue.bFound = true;
        const std::size_t nColon = arrFields[4].find(':');
        if (nColon != std::string::npos)
            objQueue.lQueued = std::strtoull(arrFields[4].c_str() + nColon + 1, nullptr, 16);
        objQueue.lDrops = std::strtoull(arrFields.back().c_str(), nullptr, 10);
        return objQueue;
    }
    return {};
}

// Waits until the server has taken every datagram from its socket; returns
// the socket's drop count.
std::uint64_t WaitUntilAbsorbed(std::uint16_t nUdpPort) {
    const auto tEnd = Clock::now() + std::chrono::seconds(10);
    int nEmptyReads = 0;
    UdpQueue objQueue;
    while (Clock::now() < tEnd && nEmptyReads < 3) {
        objQueue = ReadUdpQueue(nUdpPort);
        nEmptyReads = objQueue.bFound && objQueue.lQueued == 0 ? nEmptyReads + 1 : 0;
        SleepSeconds(0.02);
    }
    // The last datagram read may still be in hand.
    SleepSeconds(0.05);
    return objQueue.lDrops;
}

// ---------------------------------------------------------------------------
// Registrations

// Version 1, port, users, six unused bytes, a 20-character name and a
// 60-character description.
std::string RegistrationDatagram(std::uint16_t nPort, std::size_t lSerial) {
    char sName[32];
    std::snprintf(sName, sizeof sName, "Bench server %07zu", lSerial % 10000000);
    char sDescription[96];
    std::snprintf(sDescription, sizeof sDescription,
                  "Entry %07zu of the load generator, listed for the benchmark.",
                  lSerial % 10000000);
    std::string sNameText(sName), sDescriptionText(sDescription);
    sNameText.resize(20, '.');
    sDescriptionText.resize(60, '.');
    const std::uint16_t nUsers = std::uint16_t(lSerial % 1000);
    std::string sDatagram = {
        0, 1, char(nPort >> 8), char(nPort), char(nUsers >> 8), char(nUsers), 0, 0, 0, 0, 0, 0};
    sDatagram += char(sNameText.size());
    sDatagram += sNameText;
    sDatagram += char(sDescriptionText.size());
    sDatagram += sDescriptionText;
    return sDatagram;
}

// Registrations for ports FirstPort + lFrom up to FirstPort + lTo - 1.
std::vector<std::string> Registrations(std::size_t lFrom, std::size_t lTo) {
    std::vector<std::string> arrDatagrams;
    arrDatagrams.reserve(lTo - lFrom);
    for (std::size_t i = lFrom; i < lTo; ++i)
        arrDatagrams.push_back(RegistrationDatagram(std::uint16_t(FirstPort + i), i));
    return arrDatagrams;
}

struct SendResult {
    std::size_t lSent = 0;
    double dSeconds = 0;
    double Rate() const { return dSeconds > 0 ? double(lSent) / dSeconds : 0; }
};

// Sends the datagrams at dRate a second, in small batches as they fall due.
SendResult SendPaced(std::uint16_t nUdpPort, const std::vector<std::string>& arrDatagrams,
                     double dRate) {
    SendResult objResult;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in objTarget = Loopback(nUdpPort);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&objTarget), sizeof objTarget)) {
        Note("cannot open the registration socket: %s", std::strerror(errno));
        if (fd >= 0)
            close(fd);
        return objResult;
    }
    const int nSendBuffer = 4 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &nSendBuffer, sizeof nSendBuffer);

    const std::size_t lTotal = arrDatagrams.size();
    std::vector<iovec> arrVectors(lTotal);
    std::vector<mmsghdr> arrMessages(lTotal);
    for (std::size_t i = 0; i < lTotal; ++i) {
        arrVectors[i] = {const_cast<char*>(arrDatagrams[i].data()), arrDatagrams[i].size()};
        arrMessages[i] = {};
        arrMessages[i].msg_hdr.msg_iov = &arrVectors[i];
        arrMessages[i].msg_hdr.msg_iovlen = 1;
    }

    constexpr std::size_t Batch = 32;
    const auto tStart = Clock::now();
    const double dLimit = double(lTotal) / dRate * 3 + 5;
    std::size_t lFailures = 0;
    while (objResult.lSent < lTotal && lFailures < 1000) {
        const double dElapsed = Seconds(tStart, Clock::now());
        if (dElapsed > dLimit)
            break;
        const std::size_t lDue = std::min(lTotal, std::size_t(dElapsed * dRate) + 1);
        if (lDue <= objResult.lSent) {
            const double dNext = double(objResult.lSent) / dRate;
            SleepSeconds(std::max(0.00002, dNext - dElapsed));
            continue;
        }
        const std::size_t lCount = std::min(Batch, lDue - objResult.lSent);
        const int nSent = sendmmsg(fd, &arrMessages[objResult.lSent], unsigned(lCount), 0);
        if (nSent > 0) {
            objResult.lSent += std::size_t(nSent);
        } else {
            ++lFailures;
            SleepSeconds(0.0001);
        }
    }
    objResult.dSeconds = Seconds(tStart, Clock::now());
    close(fd);
    return objResult;
}

// ---------------------------------------------------------------------------
// Listing replies

std::uint16_t BigEndian16(const std::uint8_t* p) {
    return std::uint16_t(p[0] << 8 | p[1]);
}

// Follows a listing reply as it arrives: "HTRK" 00 01, then blocks headed by
// 00 01, their length, the list's total and their own record count, until the
// blocks' records add up to the total of the first block.
class ReplyReader {
public:
    enum State { Reading, Complete, Broken };

    State Feed(const std::uint8_t* pData, std::size_t lSize) {
        while (lSize > 0 && m_eState == Reading) {
            if (m_lSkip > 0) {
                const std::size_t lTake = std::min(lSize, m_lSkip);
                pData += lTake;
                lSize -= lTake;
                m_lSkip -= lTake;
                if (m_lSkip == 0)
                    EndOfBlock();
                continue;
            }
            const std::size_t lNeed = m_bHeaderRead ? 8 : 6;
            const std::size_t lTake = std::min(lSize, lNeed - m_lHave);
            std::memcpy(m_arrHead + m_lHave, pData, lTake);
            m_lHave += lTake;
            pData += lTake;
            lSize -= lTake;
            if (m_lHave < lNeed)
                break;
            m_lHave = 0;
            if (!m_bHeaderRead) {
                m_bHeaderRead = true;
                if (std::memcmp(m_arrHead, "HTRK\x00\x01", 6) != 0)
                    m_eState = Broken;
                continue;
            }
            const std::size_t lLength = BigEndian16(m_arrHead + 2);
            if (BigEndian16(m_arrHead) != 1 || lLength < 4) {
                m_eState = Broken;
                break;
            }
            if (m_lBlocks++ == 0)
                m_lTotal = BigEndian16(m_arrHead + 4);
            m_lRecords += BigEndian16(m_arrHead + 6);
            m_lSkip = lLength - 4;
            if (m_lSkip == 0)
                EndOfBlock();
        }
        return m_eState;
    }

    State Current() const { return m_eState; }
    std::size_t Records() const { return m_lRecords; }

private:
    void EndOfBlock() {
        if (m_lRecords == m_lTotal)
            m_eState = Complete;
        else if (m_lRecords > m_lTotal)
            m_eState = Broken;
    }

    State m_eState = Reading;
    std::uint8_t m_arrHead[8] = {};
    std::size_t m_lHave = 0;
    std::size_t m_lSkip = 0;
    bool m_bHeaderRead = false;
    std::size_t m_lBlocks = 0;
    std::size_t m_lTotal = 0;
    std::size_t m_lRecords = 0;
};

// Walks every record of a complete reply; the number of records when each
// block holds exactly the records its header announces, else nothing.
std::optional<std::size_t> CountRecords(const std::string& sReply) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(sReply.data());
    std::size_t lAt = 6, lRecords = 0;
    while (lAt + 8 <= sReply.size()) {
        const std::size_t lEnd = lAt + 4 + BigEndian16(p + lAt + 2);
        const std::size_t lAnnounced = BigEndian16(p + lAt + 6);
        if (lEnd > sReply.size())
            return std::nullopt;
        std::size_t lInBlock = 0;
        for (lAt += 8; lAt < lEnd; ++lInBlock) {
            if (lAt + 12 > lEnd)
                return std::nullopt;
            const std::size_t lName = p[lAt + 10];
            if (lAt + 11 + lName >= lEnd)
                return std::nullopt;
            lAt += 12 + lName + p[lAt + 11 + lName];
        }
        if (lAt != lEnd || lInBlock != lAnnounced)
            return std::nullopt;
        lRecords += lInBlock;
    }
    if (lAt != sReply.size())
        return std::nullopt;
    return lRecords;
}

struct Listing {
    bool bOk = false;
    std::size_t lRecords = 0;
    std::string sBytes;
};

// One listing request on a connection of its own; the whole reply, checked.
Listing FetchListing(std::uint16_t nTcpPort) {
    Listing objListing;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in objTarget = Loopback(nTcpPort);
    timeval objTimeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &objTimeout, sizeof objTimeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &objTimeout, sizeof objTimeout);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&objTarget), sizeof objTarget) ||
        send(fd, "HTRK\x00\x01", 6, MSG_NOSIGNAL) != 6) {
        Note("listing request failed: %s", std::strerror(errno));
        if (fd >= 0)
            close(fd);
        return objListing;
    }
    ReplyReader objReader;
    std::uint8_t arrChunk[65536];
    const auto tEnd = Clock::now() + std::chrono::seconds(20);
    while (objReader.Current() == ReplyReader::Reading && Clock::now() < tEnd) {
        const ssize_t lRead = recv(fd, arrChunk, sizeof arrChunk, 0);
        if (lRead <= 0)
            break;
        objListing.sBytes.append(reinterpret_cast<const char*>(arrChunk), std::size_t(lRead));
        objReader.Feed(arrChunk, std::size_t(lRead));
    }
    close(fd);
    const std::optional<std::size_t> lCounted = CountRecords(objListing.sBytes);
    objListing.bOk = objReader.Current() == ReplyReader::Complete && lCounted &&
                     *lCounted == objReader.Records();
    objListing.lRecords = objReader.Records();
    if (!objListing.bOk)
        Note("listing reply is malformed (%zu bytes)", objListing.sBytes.size());
    return objListing;
}

// Sends the registrations and waits until they are absorbed; the listing then
// tells how many entries the server holds.
struct Absorbed {
    SendResult objSend;
    std::uint64_t lDrops = 0;
};

Absorbed Register(const Child& objChild, const std::vector<std::string>& arrDatagrams,
                  double dRate) {
    Absorbed objResult;
    objResult.objSend = SendPaced(objChild.UdpPort(), arrDatagrams, dRate);
    objResult.lDrops = WaitUntilAbsorbed(objChild.UdpPort());
    return objResult;
}

// Registers until the listing holds lExpected entries: a pass that lost some
// is sent again at half the rate, three passes at most.
Listing RegisterAll(const Child& objChild, const std::vector<std::string>& arrDatagrams,
                    double dRate, std::size_t lExpected) {
    Listing objListing;
    for (int nPass = 0; nPass < 3; ++nPass, dRate /= 2) {
        Register(objChild, arrDatagrams, dRate);
        objListing = FetchListing(objChild.TcpPort());
        if (objListing.bOk && objListing.lRecords == lExpected)
            break;
        Note("  %zu of %zu entries listed; sending again at %.0f/s", objListing.lRecords, lExpected,
             dRate / 2);
    }
    return objListing;
}

// ---------------------------------------------------------------------------
// Listing load

struct LoadResult {
    std::size_t lDone = 0;
    std::size_t lFailed = 0;
    double dSeconds = 0;
    double dP50 = 0;
    double dP99 = 0;
    // CPU time of the server and of the load generator over the runs.
    double dServerCpu = 0;
    double dLoadCpu = 0;
    double Rate() const { return dSeconds > 0 ? double(lDone) / dSeconds : 0; }
    double CpuPerRequest() const { return lDone > 0 ? dServerCpu / double(lDone) : 0; }
};

// Clients that each connect, send "HTRK" 00 01, read the whole reply and
// close, again and again. Rounds add up, so the servers under test can take
// turns and share whatever else the machine is doing.
class ListingLoad {
public:
    ListingLoad(pid_t pidServer, std::uint16_t nTcpPort, std::size_t lClients,
                std::size_t lExpectedRecords)
        : m_pidServer(pidServer), m_objTarget(Loopback(nTcpPort)), m_arrSlots(lClients),
          m_lExpectedRecords(lExpectedRecords) {
        m_fdEpoll = epoll_create1(EPOLL_CLOEXEC);
        m_arrLatencies.reserve(1 << 20);
    }
    ListingLoad(const ListingLoad&) = delete;
    ListingLoad& operator=(const ListingLoad&) = delete;
    ~ListingLoad() {
        for (Slot& objSlot : m_arrSlots)
            if (objSlot.fd >= 0)
                close(objSlot.fd);
        close(m_fdEpoll);
    }

    // One round of dSeconds; requests still open at its end may take up to
    // RequestTimeout more and are not counted.
    void Run(double dSeconds) {
        m_tDeadline = After(dSeconds);
        m_dSeconds += dSeconds;
        const std::size_t lDoneBefore = m_lDone;
        const double dServerCpuBefore = CpuSeconds(m_pidServer);
        const double dLoadCpuBefore = CpuSeconds(getpid());
        const auto tHardStop = After(dSeconds + RequestTimeout + 1);
        for (std::size_t i = 0; i < m_arrSlots.size(); ++i)
            Open(i);
        epoll_event arrEvents[64];
        for (;;) {
            const auto tNow = Clock::now();
            if (tNow >= tHardStop || (tNow >= m_tDeadline && Active() == 0))
                break;
            const int nEvents = epoll_wait(m_fdEpoll, arrEvents, 64, 10);
            for (int i = 0; i < nEvents; ++i)
                Handle(arrEvents[i].data.u32, arrEvents[i].events);
            ReopenAndExpire();
        }
        for (std::size_t i = 0; i < m_arrSlots.size(); ++i)
            Finish(i);
        m_arrRoundRates.push_back(double(m_lDone - lDoneBefore) / dSeconds);
        m_dServerCpu += CpuSeconds(m_pidServer) - dServerCpuBefore;
        m_dLoadCpu += CpuSeconds(getpid()) - dLoadCpuBefore;
    }

    // Requests a second in each round so far, to show how steady they were.
    std::string RoundRates() const {
        std::string sRates;
        for (double dRate : m_arrRoundRates)
            sRates += (sRates.empty() ? "" : " ") + std::to_string(std::lround(dRate));
        return sRates;
    }

    // Over every round so far.
    LoadResult Result() {
        LoadResult objResult;
        objResult.lDone = m_lDone;
        objResult.lFailed = m_lFailed;
        objResult.dSeconds = m_dSeconds;
        objResult.dServerCpu = m_dServerCpu;
        objResult.dLoadCpu = m_dLoadCpu;
        std::sort(m_arrLatencies.begin(), m_arrLatencies.end());
        if (!m_arrLatencies.empty()) {
            const std::size_t n = m_arrLatencies.size();
            objResult.dP50 = m_arrLatencies[n / 2];
            objResult.dP99 = m_arrLatencies[std::min(n - 1, n * 99 / 100)];
        }
        return objResult;
    }

private:
    enum class Phase { Idle, Connecting, Reading };
    struct Slot {
        int fd = -1;
        Phase ePhase = Phase::Idle;
        Clock::time_point tStart;
        ReplyReader objReader;
    };

    std::size_t Active() const {
        return std::size_t(std::count_if(m_arrSlots.begin(), m_arrSlots.end(),
                                         [](const Slot& s) { return s.ePhase != Phase::Idle; }));
    }

    void Open(std::size_t n) {
        Slot& objSlot = m_arrSlots[n];
        if (Clock::now() >= m_tDeadline || m_lStarted >= MaxRequests ||
            m_arrLatencies.size() >= m_arrLatencies.capacity())
            return;
        ++m_lStarted;
        objSlot = Slot{};
        objSlot.tStart = Clock::now();
        objSlot.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (objSlot.fd < 0) {
            Fail(n);
            return;
        }
        const int bOn = 1;
        setsockopt(objSlot.fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &bOn, sizeof bOn);
        const sockaddr_in objLocal = Loopback(0, 2 + std::uint32_t(m_lStarted % ClientAddresses));
        bind(objSlot.fd, reinterpret_cast<const sockaddr*>(&objLocal), sizeof objLocal);
        if (connect(objSlot.fd, reinterpret_cast<const sockaddr*>(&m_objTarget),
                    sizeof m_objTarget) != 0 &&
            errno != EINPROGRESS) {
            Fail(n);
            return;
        }
        objSlot.ePhase = Phase::Connecting;
        epoll_event objEvent{};
        objEvent.events = EPOLLOUT;
        objEvent.data.u32 = std::uint32_t(n);
        epoll_ctl(m_fdEpoll, EPOLL_CTL_ADD, objSlot.fd, &objEvent);
    }

    void Handle(std::uint32_t n, std::uint32_t lEvents) {
        Slot& objSlot = m_arrSlots[n];
        if (objSlot.ePhase == Phase::Connecting) {
            int nError = 0;
            socklen_t lLength = sizeof nError;
            getsockopt(objSlot.fd, SOL_SOCKET, SO_ERROR, &nError, &lLength);
            if (nError != 0 || (lEvents & EPOLLERR) ||
                send(objSlot.fd, "HTRK\x00\x01", 6, MSG_NOSIGNAL) != 6) {
                Fail(n);
                return;
            }
            objSlot.ePhase = Phase::Reading;
            epoll_event objEvent{};
            objEvent.events = EPOLLIN;
            objEvent.data.u32 = n;
            epoll_ctl(m_fdEpoll, EPOLL_CTL_MOD, objSlot.fd, &objEvent);
            return;
        }
        if (objSlot.ePhase != Phase::Reading)
            return;
        for (;;) {
            const ssize_t lRead = recv(objSlot.fd, m_arrBuffer, sizeof m_arrBuffer, 0);
            if (lRead < 0 && (errno == EAGAIN || errno == EINTR))
                return;
            if (lRead <= 0) {
                Fail(n);
                return;
            }
            const auto eState = objSlot.objReader.Feed(m_arrBuffer, std::size_t(lRead));
            if (eState == ReplyReader::Complete &&
                objSlot.objReader.Records() == m_lExpectedRecords) {
                Succeed(n);
                return;
            }
            if (eState != ReplyReader::Reading) {
                Fail(n);
                return;
            }
        }
    }

    void Finish(std::size_t n) {
        Slot& objSlot = m_arrSlots[n];
        if (objSlot.fd >= 0)
            close(objSlot.fd); // closing also takes it out of the epoll set
        objSlot.fd = -1;
        objSlot.ePhase = Phase::Idle;
    }

    void Succeed(std::size_t n) {
        const auto tNow = Clock::now();
        if (tNow <= m_tDeadline) {
            ++m_lDone;
            m_arrLatencies.push_back(Seconds(m_arrSlots[n].tStart, tNow) * 1000);
        }
        Finish(n);
        Open(n);
    }

    // A failed request is counted; its slot starts again at the next turn.
    void Fail(std::size_t n) {
        ++m_lFailed;
        Finish(n);
    }

    void ReopenAndExpire() {
        const auto tNow = Clock::now();
        for (std::size_t n = 0; n < m_arrSlots.size(); ++n) {
            Slot& objSlot = m_arrSlots[n];
            if (objSlot.ePhase == Phase::Idle)
                Open(n);
            else if (Seconds(objSlot.tStart, tNow) > RequestTimeout)
                Fail(n);
        }
    }

    pid_t m_pidServer;
    sockaddr_in m_objTarget;
    std::vector<Slot> m_arrSlots;
    std::size_t m_lExpectedRecords;
    int m_fdEpoll = -1;
    Clock::time_point m_tDeadline;
    std::size_t m_lStarted = 0;
    std::size_t m_lDone = 0;
    std::size_t m_lFailed = 0;
    double m_dSeconds = 0;
    double m_dServerCpu = 0;
    double m_dLoadCpu = 0;
    std::vector<double> m_arrRoundRates;
    std::vector<double> m_arrLatencies;
    std::uint8_t m_arrBuffer[256 * 1024];
};

// ---------------------------------------------------------------------------
// The run

struct Options {
    std::string sOrvane;
    std::string sReference;
    double dSeconds = 5;
    std::size_t lClients = 16;
    std::size_t lEntries = 50000;
};

struct Figures {
    double dRegistrationRate = 0;      // highest step without loss
    bool bRegistrationCeiling = false; // no step lost anything
    double dLossRate = 0;              // first step that lost, if any
    std::size_t lLossCount = 0;
    LoadResult objSmall, objLarge;
    std::string sSmallReply, sLargeReply;
    std::size_t lMemoryEntries = 0;
    double dBytesPerEntry = 0;
    double dBytesPerEntryWithReply = 0;
    double dCpuPerRegistration = 0; // seconds
    bool bFailed = false;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options objOptions;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string sKey = argv[i];
        const char* sValue = argv[i + 1];
        if (sKey == "--orvane")
            objOptions.sOrvane = sValue;
        else if (sKey == "--reference")
            objOptions.sReference = sValue;
        else if (sKey == "--seconds")
            objOptions.dSeconds = std::clamp(std::atof(sValue), 0.5, 30.0);
        else if (sKey == "--clients")
            objOptions.lClients =
                std::clamp<std::size_t>(std::strtoul(sValue, nullptr, 10), 1, 256);
        else if (sKey == "--entries")
            objOptions.lEntries =
                std::clamp<std::size_t>(std::strtoul(sValue, nullptr, 10), 1000, 60000);
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || objOptions.sOrvane.empty() || objOptions.sReference.empty())
        return std::nullopt;
    return objOptions;
}

// One step of the registration test on a fresh server; true when nothing was lost.
bool RegistrationStep(const Server& objServer, int nCpu, double dRate, Figures& objFigures,
                      bool& bGeneratorLimited) {
    const std::size_t lCount = std::clamp(std::size_t(dRate), StepMinEntries, StepMaxEntries);
    const std::vector<std::string> arrDatagrams = Registrations(0, lCount);
    Child objChild(objServer, nCpu);
    if (!objChild.Running()) {
        objFigures.bFailed = true;
        return false;
    }
    const Absorbed objAbsorbed = Register(objChild, arrDatagrams, dRate);
    const Listing objListing = FetchListing(objChild.TcpPort());
    const bool bComplete = objListing.bOk && objListing.lRecords == lCount;
    bGeneratorLimited = objAbsorbed.objSend.Rate() < dRate * RateTolerance;
    Note("  %-9s %7.0f/s: sent %zu at %.0f/s, listed %zu, socket drops %" PRIu64,
         objServer.sName.c_str(), dRate, objAbsorbed.objSend.lSent, objAbsorbed.objSend.Rate(),
         objListing.lRecords, objAbsorbed.lDrops);
    if (!objListing.bOk)
        objFigures.bFailed = true;
    objFigures.dLossRate = bComplete ? 0 : dRate;
    objFigures.lLossCount = lCount - std::min(lCount, objListing.lRecords);
    return bComplete;
}

void MeasureRegistrations(const std::vector<Server>& arrServers, int nCpu,
                          std::vector<Figures>& arrFigures) {
    Note("registrations per second without loss: a fresh server per step");
    std::vector<bool> arrStepping(arrServers.size(), true);
    for (double dRate : RegistrationRates) {
        for (std::size_t s = 0; s < arrServers.size(); ++s) {
            if (!arrStepping[s])
                continue;
            bool bGeneratorLimited = false;
            // A step that lost something is tried once more: another program
            // on the machine may have held the server up for a moment.
            if (!RegistrationStep(arrServers[s], nCpu, dRate, arrFigures[s], bGeneratorLimited) &&
                !RegistrationStep(arrServers[s], nCpu, dRate, arrFigures[s], bGeneratorLimited)) {
                arrStepping[s] = false;
                continue;
            }
            if (bGeneratorLimited) {
                Note("  the load generator fell short of %.0f/s; stepping ends here", dRate);
                arrStepping[s] = false;
                arrFigures[s].bRegistrationCeiling = true;
                continue;
            }
            arrFigures[s].dRegistrationRate = dRate;
        }
    }
    for (std::size_t s = 0; s < arrServers.size(); ++s)
        if (arrStepping[s])
            arrFigures[s].bRegistrationCeiling = true;
}

// Both servers run side by side with the same list and take turns in short
// rounds, so that neither gets a quieter moment of the machine than the other.
void MeasureListings(const std::vector<Server>& arrServers, int nCpu, const Options& objOptions,
                     std::vector<Figures>& arrFigures) {
    Note("listing requests: %zu clients, %.0f s per server and list size, in %d rounds",
         objOptions.lClients, objOptions.dSeconds, ListingRounds);
    std::vector<std::unique_ptr<Child>> arrChildren;
    for (const Server& objServer : arrServers) {
        arrChildren.push_back(std::make_unique<Child>(objServer, nCpu));
        if (!arrChildren.back()->Running()) {
            arrFigures[arrChildren.size() - 1].bFailed = true;
            return;
        }
    }
    std::size_t lListed = 0;
    for (const std::size_t lSize : {SmallList, LargeList}) {
        const std::vector<std::string> arrDatagrams = Registrations(lListed, lSize);
        std::vector<std::unique_ptr<ListingLoad>> arrLoads;
        for (std::size_t s = 0; s < arrServers.size(); ++s) {
            const Listing objListing = RegisterAll(*arrChildren[s], arrDatagrams, 10000, lSize);
            if (!objListing.bOk || objListing.lRecords != lSize) {
                Note("  could not list %zu servers on %s", lSize, arrServers[s].sName.c_str());
                arrFigures[s].bFailed = true;
                return;
            }
            (lSize == SmallList ? arrFigures[s].sSmallReply : arrFigures[s].sLargeReply) =
                objListing.sBytes;
            arrLoads.push_back(std::make_unique<ListingLoad>(
                arrChildren[s]->Pid(), arrChildren[s]->TcpPort(), objOptions.lClients, lSize));
        }
        lListed = lSize;
        for (int nRound = 0; nRound < ListingRounds; ++nRound)
            for (std::size_t i = 0; i < arrServers.size(); ++i) {
                // Alternating who goes first: A B, B A, A B, ...
                const std::size_t s = nRound % 2 == 0 ? i : arrServers.size() - 1 - i;
                arrLoads[s]->Run(objOptions.dSeconds / ListingRounds);
            }
        for (std::size_t s = 0; s < arrServers.size(); ++s) {
            const LoadResult objResult = arrLoads[s]->Result();
            const std::string& sReply =
                lSize == SmallList ? arrFigures[s].sSmallReply : arrFigures[s].sLargeReply;
            Note("  %-9s %5zu servers (%zu-byte reply): %zu requests, %.0f/s, p50 %.3f ms, "
                 "p99 %.3f ms, %zu failed; CPU busy: server %.0f%%, load %.0f%%; rounds %s",
                 arrServers[s].sName.c_str(), lSize, sReply.size(), objResult.lDone,
                 objResult.Rate(), objResult.dP50, objResult.dP99, objResult.lFailed,
                 100 * objResult.dServerCpu / objResult.dSeconds,
                 100 * objResult.dLoadCpu / objResult.dSeconds, arrLoads[s]->RoundRates().c_str());
            (lSize == SmallList ? arrFigures[s].objSmall : arrFigures[s].objLarge) = objResult;
        }
    }
}

void MeasureMemory(const Server& objServer, int nCpu, std::size_t lEntries, double dRate,
                   Figures& objFigures) {
    Note("memory: %s, %zu registrations at %.0f/s", objServer.sName.c_str(), lEntries, dRate);
    const std::vector<std::string> arrDatagrams = Registrations(0, lEntries);
    Child objChild(objServer, nCpu);
    if (!objChild.Running()) {
        objFigures.bFailed = true;
        return;
    }
    SleepSeconds(0.3);
    const std::size_t lBefore = ResidentBytes(objChild.Pid());
    std::size_t lAfter = 0;
    Listing objListing;
    for (int nPass = 0; nPass < 3; ++nPass, dRate /= 2) {
        const double dCpuBefore = CpuSeconds(objChild.Pid());
        Register(objChild, arrDatagrams, dRate);
        // Read before any listing reply is built and cached.
        lAfter = ResidentBytes(objChild.Pid());
        objFigures.dCpuPerRegistration =
            (CpuSeconds(objChild.Pid()) - dCpuBefore) / double(lEntries);
        objListing = FetchListing(objChild.TcpPort());
        if (objListing.bOk && objListing.lRecords == lEntries)
            break;
        Note("  %zu of %zu entries listed; sending again at %.0f/s", objListing.lRecords, lEntries,
             dRate / 2);
    }
    const std::size_t lWithReply = ResidentBytes(objChild.Pid());
    if (!objListing.bOk || objListing.lRecords != lEntries) {
        objFigures.bFailed = true;
        return;
    }
    objFigures.lMemoryEntries = lEntries;
    objFigures.dBytesPerEntry = (double(lAfter) - double(lBefore)) / double(lEntries);
    objFigures.dBytesPerEntryWithReply = (double(lWithReply) - double(lBefore)) / double(lEntries);
    Note("  VmRSS %zu KiB before, %zu KiB after, %zu KiB with the reply cached", lBefore / 1024,
         lAfter / 1024, lWithReply / 1024);
}

// ---------------------------------------------------------------------------
// The report

std::string Grouped(double dValue) {
    std::string sDigits = std::to_string(static_cast<long long>(dValue + 0.5));
    for (int i = int(sDigits.size()) - 3; i > 0; i -= 3)
        sDigits.insert(std::size_t(i), ",");
    return sDigits;
}

std::string Format(const char* sFormat, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* sFormat, ...) {
    char sText[128];
    va_list args;
    va_start(args, sFormat);
    std::vsnprintf(sText, sizeof sText, sFormat, args);
    va_end(args);
    return sText;
}

void Row(const std::string& sLabel, const std::string& sOrvane, const std::string& sReference,
         const std::string& sRatio = std::string()) {
    std::printf("%-38s %16s %16s %8s\n", sLabel.c_str(), sOrvane.c_str(), sReference.c_str(),
                sRatio.c_str());
}

std::string RegistrationText(const Figures& f) {
    if (f.dRegistrationRate == 0)
        return f.dLossRate > 0 ? "< " + Grouped(RegistrationRates.front()) : "n/a";
    return (f.bRegistrationCeiling ? ">= " : "") + Grouped(f.dRegistrationRate);
}

std::string Ratio(double dOrvane, double dReference) {
    return dReference > 0 ? Format("%.2f", dOrvane / dReference) : std::string();
}

std::string Latency(const LoadResult& r) {
    return Format("%.2f / %.2f", r.dP50, r.dP99);
}

// The first number of a /proc file, as text.
std::string FirstField(const char* sPath) {
    std::ifstream objFile(sPath);
    std::string sField;
    objFile >> sField;
    return sField.empty() ? "?" : sField;
}

int Report(const std::vector<Figures>& arrFigures, const Options& objOptions, bool bPinned,
           const std::string& sLoadBefore) {
    const Figures& o = arrFigures[0];
    const Figures& r = arrFigures[1];
    std::printf("\nTracker benchmark: Orvane beside the reference tracker, 127.0.0.1, %s\n",
                bPinned ? "server on CPU 1, load on CPU 0" : "server and load sharing CPUs");
    std::printf("listing load: %zu clients, %.0f s per list size; memory: %s entries; "
                "UDP receive buffer: rmem_max %s bytes\n",
                objOptions.lClients, objOptions.dSeconds,
                Grouped(double(objOptions.lEntries)).c_str(),
                FirstField("/proc/sys/net/core/rmem_max").c_str());
    std::printf("machine load average %s before, %s after (other programs share the CPUs)\n\n",
                sLoadBefore.c_str(), FirstField("/proc/loadavg").c_str());
    Row("", "orvane", "reference", "ratio");
    // Against a reference that outran the load generator, the ratio is a bound.
    const bool bBound = r.bRegistrationCeiling && !o.bRegistrationCeiling;
    Row("registrations/s without loss", RegistrationText(o), RegistrationText(r),
        (bBound ? "<= " : "") + Ratio(o.dRegistrationRate, r.dRegistrationRate));
    Row("  first rate with loss (lost)",
        o.dLossRate > 0 ? Grouped(o.dLossRate) + " (" + Grouped(double(o.lLossCount)) + ")" : "-",
        r.dLossRate > 0 ? Grouped(r.dLossRate) + " (" + Grouped(double(r.lLossCount)) + ")" : "-");
    Row("  server CPU per registration (us)", Format("%.1f", o.dCpuPerRegistration * 1e6),
        Format("%.1f", r.dCpuPerRegistration * 1e6),
        Ratio(o.dCpuPerRegistration, r.dCpuPerRegistration));
    Row("listings/s, 1,000 servers", Grouped(o.objSmall.Rate()), Grouped(r.objSmall.Rate()),
        Ratio(o.objSmall.Rate(), r.objSmall.Rate()));
    Row("  latency p50 / p99 (ms)", Latency(o.objSmall), Latency(r.objSmall));
    Row("  server CPU per request (us)", Format("%.0f", o.objSmall.CpuPerRequest() * 1e6),
        Format("%.0f", r.objSmall.CpuPerRequest() * 1e6),
        Ratio(o.objSmall.CpuPerRequest(), r.objSmall.CpuPerRequest()));
    Row("listings/s, 10,000 servers", Grouped(o.objLarge.Rate()), Grouped(r.objLarge.Rate()),
        Ratio(o.objLarge.Rate(), r.objLarge.Rate()));
    Row("  latency p50 / p99 (ms)", Latency(o.objLarge), Latency(r.objLarge));
    Row("  server CPU per request (us)", Format("%.0f", o.objLarge.CpuPerRequest() * 1e6),
        Format("%.0f", r.objLarge.CpuPerRequest() * 1e6),
        Ratio(o.objLarge.CpuPerRequest(), r.objLarge.CpuPerRequest()));
    Row("  failed requests (1,000 / 10,000)",
        Format("%zu / %zu", o.objSmall.lFailed, o.objLarge.lFailed),
        Format("%zu / %zu", r.objSmall.lFailed, r.objLarge.lFailed));
    Row("RSS bytes per entry", Grouped(o.dBytesPerEntry), Grouped(r.dBytesPerEntry),
        Ratio(o.dBytesPerEntry, r.dBytesPerEntry));
    Row("  with the listing reply cached", Grouped(o.dBytesPerEntryWithReply),
        Grouped(r.dBytesPerEntryWithReply),
        Ratio(o.dBytesPerEntryWithReply, r.dBytesPerEntryWithReply));
    const bool bSameSmall = !o.sSmallReply.empty() && o.sSmallReply == r.sSmallReply;
    const bool bSameLarge = !o.sLargeReply.empty() && o.sLargeReply == r.sLargeReply;
    std::printf("\nsame reply bytes from both servers: 1,000 servers %s, 10,000 servers %s\n",
                bSameSmall ? "yes" : "NO", bSameLarge ? "yes" : "NO");

    const bool bListingTarget = o.objSmall.Rate() > 0 && o.objSmall.Rate() >= r.objSmall.Rate() / 2;
    const bool bMemoryTarget = o.lMemoryEntries > 0 && o.dBytesPerEntry <= BytesPerEntryTarget;
    std::printf("\n%s  orvane listings/s at 1,000 servers >= half the reference's (%s vs %s)\n",
                bListingTarget ? "PASS" : "FAIL", Grouped(o.objSmall.Rate()).c_str(),
                Grouped(r.objSmall.Rate() / 2).c_str());
    std::printf("%s  orvane bytes per stored entry <= %zu (%s; %s with its listing reply cached)\n",
                bMemoryTarget ? "PASS" : "FAIL", BytesPerEntryTarget,
                Grouped(o.dBytesPerEntry).c_str(), Grouped(o.dBytesPerEntryWithReply).c_str());
    std::fflush(stdout);
    if (o.bFailed || r.bFailed)
        return 1;
    return bListingTarget && bMemoryTarget ? 0 : 3;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> objOptions = ParseOptions(argc, argv);
    if (!objOptions) {
        std::fprintf(stderr,
                     "usage: %s --orvane <orvane_bench_host> --reference <reference_tracker>\n"
                     "          [--seconds 5] [--clients 16] [--entries 50000]\n",
                     argv[0]);
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);
    const bool bPinned = std::thread::hardware_concurrency() >= 2 && PinToCpu(0);
    const int nServerCpu = bPinned ? 1 : -1;

    const std::vector<Server> arrServers = {{"orvane", objOptions->sOrvane},
                                            {"reference", objOptions->sReference}};
    std::vector<Figures> arrFigures(arrServers.size());
    const auto tStart = Clock::now();
    const std::string sLoadBefore = FirstField("/proc/loadavg");

    MeasureRegistrations(arrServers, nServerCpu, arrFigures);
    MeasureListings(arrServers, nServerCpu, *objOptions, arrFigures);
    for (std::size_t s = 0; s < arrServers.size(); ++s) {
        // Paced well below what the server absorbed, so nothing is lost.
        const double dRate =
            std::clamp(arrFigures[s].dRegistrationRate / 2, RegistrationRates.front(), 20000.0);
        MeasureMemory(arrServers[s], nServerCpu, objOptions->lEntries, dRate, arrFigures[s]);
    }
    Note("done in %.0f s", Seconds(tStart, Clock::now()));
    return Report(arrFigures, *objOptions, bPinned, sLoadBefore);
}
