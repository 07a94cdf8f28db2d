// A minimal Hotline tracker, the yardstick the benchmark measures Orvane against.
//
// One thread and one epoll loop. Registration datagrams are parsed into their
// listing records and kept in arrival order in a list indexed by a hash map on
// address and port; a refreshed server moves to the end, as in Orvane's list.
// The listing reply is built when a client asks for it after the list changed,
// and every connection sends from that one shared buffer. No settings, rules,
// password, logs or expiry: only what the benchmark exercises.
//
// Binds 127.0.0.1 on ephemeral ports, prints "ports <tcp> <udp>" on stdout and
// runs until stdin closes or SIGTERM/SIGINT arrives.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Replies carry at most this many bytes of records per block, as Orvane's do.
constexpr std::size_t MaxBlockRecords = 30000;
// Asked of the kernel for the registration socket, as Orvane asks.
constexpr int RegistrationBufferBytes = 4 * 1024 * 1024;
constexpr int DatagramBatch = 64;
constexpr std::size_t DatagramBytes = 2048;

[[noreturn]] void Die(const char* sWhat) {
    std::fprintf(stderr, "reference_tracker: %s: %s\n", sWhat, std::strerror(errno));
    std::exit(1);
}

using Reply = std::shared_ptr<const std::string>;

struct Entry {
    std::uint64_t lKey;
    // The entry's record of the listing reply, ready to copy.
    std::string sRecord;
};

class ServerList {
public:
    // Parses a registration datagram from the IPv4 address lAddress (host
    // order) and adds or refreshes its entry; malformed datagrams are dropped.
    void Register(const std::uint8_t* pData, std::size_t lSize, std::uint32_t lAddress) {
        // version(2) port(2) users(2) unused(6) n name m description [p password]
        if (lSize < 13 || pData[0] != 0 || pData[1] != 1)
            return;
        const std::size_t n = pData[12];
        if (n == 0 || lSize < 14 + n)
            return;
        const std::size_t m = pData[13 + n];
        if (lSize < 14 + n + m)
            return;
        const std::uint16_t nPort = std::uint16_t(pData[2] << 8 | pData[3]);
        const auto nUsersSigned = std::int16_t(std::uint16_t(pData[4] << 8 | pData[5]));
        const std::uint16_t nUsers = nUsersSigned < 0 ? 0 : std::uint16_t(nUsersSigned);

        std::string sRecord;
        sRecord.reserve(12 + n + m);
        const char arrHead[10] = {char(lAddress >> 24),
                                  char(lAddress >> 16),
                                  char(lAddress >> 8),
                                  char(lAddress),
                                  char(nPort >> 8),
                                  char(nPort),
                                  char(nUsers >> 8),
                                  char(nUsers),
                                  0,
                                  0};
        sRecord.append(arrHead, sizeof arrHead);
        sRecord.append(reinterpret_cast<const char*>(pData + 12), 1 + n);
        sRecord.append(reinterpret_cast<const char*>(pData + 13 + n), 1 + m);

        const std::uint64_t lKey = std::uint64_t(lAddress) << 16 | nPort;
        const auto itFound = m_mapIndex.find(lKey);
        if (itFound != m_mapIndex.end()) {
            m_lstEntries.erase(itFound->second);
            m_mapIndex.erase(itFound);
        }
        m_lstEntries.push_back(Entry{lKey, std::move(sRecord)});
        m_mapIndex.emplace(lKey, std::prev(m_lstEntries.end()));
        m_objReply.reset();
    }

    // "HTRK" 00 01, then blocks of at most MaxBlockRecords bytes of records,
    // each headed by 00 01, its length, the list's total and its own record
    // count; an empty list gets one empty block.
    const Reply& Listing() {
        if (m_objReply)
            return m_objReply;
        const std::size_t lTotal = std::min<std::size_t>(m_lstEntries.size(), 65535);
        auto sReply = std::make_shared<std::string>("HTRK\x00\x01", 6);
        std::string sBlock;
        std::size_t lRecords = 0;
        auto fnCloseBlock = [&] {
            const std::size_t L = sBlock.size() + 4;
            const char arrHead[8] = {0,
                                     1,
                                     char(L >> 8),
                                     char(L),
                                     char(lTotal >> 8),
                                     char(lTotal),
                                     char(lRecords >> 8),
                                     char(lRecords)};
            sReply->append(arrHead, sizeof arrHead);
            sReply->append(sBlock);
            sBlock.clear();
            lRecords = 0;
        };
        for (const Entry& objEntry : m_lstEntries) {
            if (sBlock.size() + objEntry.sRecord.size() > MaxBlockRecords)
                fnCloseBlock();
            sBlock.append(objEntry.sRecord);
            ++lRecords;
        }
        if (lRecords > 0 || sReply->size() == 6)
            fnCloseBlock();
        m_objReply = std::move(sReply);
        return m_objReply;
    }

private:
    std::list<Entry> m_lstEntries;
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> m_mapIndex;
    Reply m_objReply;
};

// A length-prefixed text at nAt; the offset after it, or 0 when the request
// ends too early.
std::size_t SkipText(const std::uint8_t* pData, std::size_t lSize, std::size_t nAt) {
    if (nAt >= lSize)
        return 0;
    const std::size_t lNext = nAt + 1 + pData[nAt];
    return lNext <= lSize ? lNext : 0;
}

// "HTRK" and a version; a version-2 request must carry its login and password.
bool IsListingRequest(const std::uint8_t* pData, std::size_t lSize) {
    if (lSize < 6 || std::memcmp(pData, "HTRK", 4) != 0)
        return false;
    if (std::int16_t(std::uint16_t(pData[4] << 8 | pData[5])) != 2)
        return true;
    const std::size_t lAfterLogin = SkipText(pData, lSize, 6);
    return lAfterLogin != 0 && (SkipText(pData, lSize, lAfterLogin) != 0 ||
                                SkipText(pData, lSize, lAfterLogin + 1) != 0);
}

struct Connection {
    int fd = -1;
    // Replies still to send, oldest first; lSent counts into the first.
    std::deque<Reply> arrPending;
    std::size_t lSent = 0;
    // Whether the loop waits for room to send more.
    bool bWaitingToSend = false;
};

class Tracker {
public:
    Tracker() {
        m_fdEpoll = epoll_create1(EPOLL_CLOEXEC);
        if (m_fdEpoll < 0)
            Die("epoll_create1");
    }

    void Run() {
        OpenSockets();
        std::printf("ports %u %u\n", unsigned(m_nTcpPort), unsigned(m_nUdpPort));
        std::fflush(stdout);
        Watch(STDIN_FILENO, EPOLLIN);
        epoll_event arrEvents[64];
        while (!m_bStopping) {
            const int nEvents = epoll_wait(m_fdEpoll, arrEvents, 64, -1);
            if (nEvents < 0) {
                if (errno == EINTR)
                    continue;
                Die("epoll_wait");
            }
            for (int i = 0; i < nEvents; ++i)
                Dispatch(arrEvents[i]);
        }
    }

private:
    void OpenSockets() {
        sockaddr_in objLocal{};
        objLocal.sin_family = AF_INET;
        objLocal.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

        m_fdUdp = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fdUdp < 0 || bind(m_fdUdp, reinterpret_cast<sockaddr*>(&objLocal), sizeof objLocal))
            Die("udp socket");
        setsockopt(m_fdUdp, SOL_SOCKET, SO_RCVBUF, &RegistrationBufferBytes,
                   sizeof RegistrationBufferBytes);
        m_nUdpPort = LocalPort(m_fdUdp);

        m_fdListener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const int bOn = 1;
        setsockopt(m_fdListener, SOL_SOCKET, SO_REUSEADDR, &bOn, sizeof bOn);
        if (m_fdListener < 0 ||
            bind(m_fdListener, reinterpret_cast<sockaddr*>(&objLocal), sizeof objLocal) ||
            listen(m_fdListener, 1024))
            Die("tcp listener");
        m_nTcpPort = LocalPort(m_fdListener);

        sigset_t setStop;
        sigemptyset(&setStop);
        sigaddset(&setStop, SIGTERM);
        sigaddset(&setStop, SIGINT);
        sigprocmask(SIG_BLOCK, &setStop, nullptr);
        m_fdSignals = signalfd(-1, &setStop, SFD_NONBLOCK | SFD_CLOEXEC);
        if (m_fdSignals < 0)
            Die("signalfd");

        Watch(m_fdUdp, EPOLLIN);
        Watch(m_fdListener, EPOLLIN);
        Watch(m_fdSignals, EPOLLIN);
    }

    static std::uint16_t LocalPort(int fd) {
        sockaddr_in objAddress{};
        socklen_t lLength = sizeof objAddress;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&objAddress), &lLength))
            Die("getsockname");
        return ntohs(objAddress.sin_port);
    }

    void Watch(int fd, std::uint32_t lEvents) {
        epoll_event objEvent{};
        objEvent.events = lEvents;
        objEvent.data.fd = fd;
        if (epoll_ctl(m_fdEpoll, EPOLL_CTL_ADD, fd, &objEvent))
            Die("epoll_ctl add");
    }

    void Rewatch(int fd, std::uint32_t lEvents) {
        epoll_event objEvent{};
        objEvent.events = lEvents;
        objEvent.data.fd = fd;
        epoll_ctl(m_fdEpoll, EPOLL_CTL_MOD, fd, &objEvent);
    }

    void Dispatch(const epoll_event& objEvent) {
        const int fd = objEvent.data.fd;
        if (fd == m_fdUdp)
            ReadDatagrams();
        else if (fd == m_fdListener)
            Accept();
        else if (fd == m_fdSignals || fd == STDIN_FILENO)
            CheckStop(fd);
        else
            Serve(fd, objEvent.events);
    }

    void CheckStop(int fd) {
        char arrScratch[256];
        const ssize_t lRead = read(fd, arrScratch, sizeof arrScratch);
        if (fd == m_fdSignals || lRead == 0 || (lRead < 0 && errno != EAGAIN && errno != EINTR))
            m_bStopping = true;
    }

    void ReadDatagrams() {
        static std::uint8_t arrBuffers[DatagramBatch][DatagramBytes];
        static sockaddr_in arrSenders[DatagramBatch];
        static iovec arrVectors[DatagramBatch];
        static mmsghdr arrMessages[DatagramBatch];
        for (int i = 0; i < DatagramBatch; ++i) {
            arrVectors[i] = {arrBuffers[i], DatagramBytes};
            arrMessages[i].msg_hdr = {};
            arrMessages[i].msg_hdr.msg_name = &arrSenders[i];
            arrMessages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
            arrMessages[i].msg_hdr.msg_iov = &arrVectors[i];
            arrMessages[i].msg_hdr.msg_iovlen = 1;
        }
        for (;;) {
            const int nReceived = recvmmsg(m_fdUdp, arrMessages, DatagramBatch, 0, nullptr);
            if (nReceived <= 0)
                return;
            for (int i = 0; i < nReceived; ++i) {
                m_objServers.Register(arrBuffers[i], arrMessages[i].msg_len,
                                      ntohl(arrSenders[i].sin_addr.s_addr));
                arrMessages[i].msg_hdr.msg_namelen = sizeof(sockaddr_in);
            }
        }
    }

    void Accept() {
        for (;;) {
            const int fd = accept4(m_fdListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            if (std::size_t(fd) >= m_arrConnections.size())
                m_arrConnections.resize(std::size_t(fd) + 1);
            m_arrConnections[std::size_t(fd)] = std::make_unique<Connection>();
            m_arrConnections[std::size_t(fd)]->fd = fd;
            Watch(fd, EPOLLIN | EPOLLRDHUP);
        }
    }

    void Close(int fd) {
        epoll_ctl(m_fdEpoll, EPOLL_CTL_DEL, fd, nullptr);
        close(fd);
        m_arrConnections[std::size_t(fd)].reset();
    }

    void Serve(int fd, std::uint32_t lEvents) {
        Connection* pConnection = std::size_t(fd) < m_arrConnections.size()
                                      ? m_arrConnections[std::size_t(fd)].get()
                                      : nullptr;
        if (!pConnection)
            return;
        if (lEvents & EPOLLERR) {
            Close(fd);
            return;
        }
        if (lEvents & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) {
            // Each arrival is judged alone, as Orvane judges it.
            std::uint8_t arrRequest[4096];
            const ssize_t lRead = recv(fd, arrRequest, sizeof arrRequest, 0);
            if (lRead == 0 || (lRead < 0 && errno != EAGAIN && errno != EINTR)) {
                Close(fd);
                return;
            }
            if (lRead > 0 && IsListingRequest(arrRequest, std::size_t(lRead)))
                pConnection->arrPending.push_back(m_objServers.Listing());
        }
        Send(*pConnection);
    }

    void Send(Connection& objConnection) {
        while (!objConnection.arrPending.empty()) {
            const std::string& sReply = *objConnection.arrPending.front();
            const ssize_t lSent =
                send(objConnection.fd, sReply.data() + objConnection.lSent,
                     sReply.size() - objConnection.lSent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (lSent < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    break;
                Close(objConnection.fd);
                return;
            }
            objConnection.lSent += std::size_t(lSent);
            if (objConnection.lSent < sReply.size())
                break;
            objConnection.arrPending.pop_front();
            objConnection.lSent = 0;
        }
        const bool bWaiting = !objConnection.arrPending.empty();
        if (bWaiting != objConnection.bWaitingToSend) {
            objConnection.bWaitingToSend = bWaiting;
            Rewatch(objConnection.fd, EPOLLIN | EPOLLRDHUP | (bWaiting ? EPOLLOUT : 0u));
        }
    }

    ServerList m_objServers;
    std::vector<std::unique_ptr<Connection>> m_arrConnections;
    int m_fdEpoll = -1;
    int m_fdUdp = -1;
    int m_fdListener = -1;
    int m_fdSignals = -1;
    std::uint16_t m_nTcpPort = 0;
    std::uint16_t m_nUdpPort = 0;
    bool m_bStopping = false;
};

} // namespace

int main() {
    Tracker objTracker;
    objTracker.Run();
    return 0;
}
