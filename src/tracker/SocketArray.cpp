/*
 * Gives each TCP connection a small number and re-emits the socket's Qt signals as the array's own
 * signals carrying that number. Add takes a number from TakeNumber, which reuses freed numbers
 * before counting upward. Remove puts the number back in the free set. Each slot holds the socket,
 * its intake time and a failure flag that CloseStaleSockets reads.
 */
#include "tracker/SocketArray.h"

#include "tracker/Clock.h"

#include <QTcpSocket>

#include <limits>

namespace {

constexpr qint64 StaleAfterBoundaries = 4;

} // namespace

SocketArray::SocketArray(QObject* pParent) : QObject(pParent) {}

// std::set is ordered, so freed numbers come back lowest first: with 2 and 5 free, 2 is given out.
SocketArray::Number SocketArray::TakeNumber() {
    if (!m_setFree.empty()) {
        const Number n = *m_setFree.begin();
        m_setFree.erase(m_setFree.begin());
        return n;
    }
    // m_nNext is an int, so it can pass 32767 without wrapping; after that, and with no number
    // free, 0 tells Add the array is full.
    if (m_nNext > std::numeric_limits<Number>::max())
        return 0;
    return Number(m_nNext++);
}

SocketArray::Number SocketArray::Add(QTcpSocket* pSocket, const QDateTime& dtTag) {
    const Number n = TakeNumber();
    if (n == 0)
        return 0;
    // Sockets still held are deleted along with the array, their parent.
    pSocket->setParent(this);
    m_mapSlots[n] = Slot{pSocket, dtTag, false};
    // Each lambda captures the number by value, so later events still name the slot.
    connect(pSocket, &QTcpSocket::connected, this, [this, n] { Q_EMIT Connected(n); });
    connect(pSocket, &QTcpSocket::readyRead, this, [this, n] { Q_EMIT DataArrival(n); });
    connect(pSocket, &QTcpSocket::disconnected, this, [this, n] { Q_EMIT Closed(n); });
    connect(pSocket, &QTcpSocket::errorOccurred, this,
            [this, n](QAbstractSocket::SocketError eError) {
                // The peer closing is the close event, not a failure.
                if (eError == QAbstractSocket::RemoteHostClosedError)
                    return;
                m_mapSlots[n].bFailed = true;
                Q_EMIT Failed(n);
            });
    return n;
}

void SocketArray::Remove(Number n) {
    const auto itSlot = m_mapSlots.find(n);
    if (itSlot == m_mapSlots.end())
        return;
    QTcpSocket* pSocket = itSlot->second.pSocket;
    m_mapSlots.erase(itSlot);
    m_setFree.insert(n);
    // Cutting the connections before abort keeps abort's own signals from producing Closed or
    // Failed for a number that is already free.
    pSocket->disconnect(this);
    pSocket->abort();
    // Deletion waits for the event loop, so a caller still inside one of this socket's signals
    // keeps a live object.
    pSocket->deleteLater();
}

QTcpSocket* SocketArray::Socket(Number n) const {
    const auto itSlot = m_mapSlots.find(n);
    return itSlot == m_mapSlots.end() ? nullptr : itSlot->second.pSocket;
}

QDateTime SocketArray::Tag(Number n) const {
    const auto itSlot = m_mapSlots.find(n);
    return itSlot == m_mapSlots.end() ? QDateTime() : itSlot->second.dtTag;
}

bool SocketArray::InErrorState(Number n) const {
    const auto itSlot = m_mapSlots.find(n);
    return itSlot != m_mapSlots.end() && itSlot->second.bFailed;
}

std::vector<SocketArray::Number> SocketArray::Numbers() const {
    std::vector<Number> arrNumbers;
    arrNumbers.reserve(m_mapSlots.size());
    for (const auto& [n, objSlot] : m_mapSlots)
        arrNumbers.push_back(n);
    return arrNumbers;
}

void SocketArray::CloseStaleSockets(bool bCloseAll, const Clock& objClock) {
    const QDateTime dtNow = objClock.now();
    std::vector<Number> arrStale;
    // Numbers are gathered first and removed afterwards, because Remove erases from the map being
    // walked; four boundaries keeps a socket, five closes it.
    for (const auto& [n, objSlot] : m_mapSlots)
        if (bCloseAll || objSlot.bFailed ||
            Clock::MinuteBoundaries(objSlot.dtTag, dtNow) > StaleAfterBoundaries)
            arrStale.push_back(n);
    for (Number n : arrStale)
        Remove(n);
}
