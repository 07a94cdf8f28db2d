#pragma once

#include <QDateTime>
#include <QObject>

#include <map>
#include <set>
#include <vector>

class QTcpSocket;
class Clock;

// Numbered TCP connections whose events carry their number. Number 0 is kept
// for the listener; numbers of closed connections are given out again, so the
// 16-bit numbers never run out while fewer than 32767 connections are open.
class SocketArray : public QObject {
    Q_OBJECT

public:
    using Number = qint16;

    explicit SocketArray(QObject* pParent = nullptr);

    // Takes the socket into the array under the lowest free number and
    // returns it; returns 0, leaving the socket to the caller, when the
    // array is full.
    Number Add(QTcpSocket* pSocket, const QDateTime& dtTag);
    // Closes and releases socket n; its number is free again.
    void Remove(Number n);

    QTcpSocket* Socket(Number n) const;
    bool Contains(Number n) const { return m_mapSlots.count(n) != 0; }
    // The time the socket was taken in.
    QDateTime Tag(Number n) const;
    // Whether the socket has reported a failure since it was taken in.
    bool InErrorState(Number n) const;
    std::vector<Number> Numbers() const;
    qsizetype Size() const { return qsizetype(m_mapSlots.size()); }

    // Closes every socket that failed, or was taken in more than four minute
    // boundaries ago, or every socket when bCloseAll is set.
    void CloseStaleSockets(bool bCloseAll, const Clock& objClock);

Q_SIGNALS:
    void Connected(SocketArray::Number n);
    void DataArrival(SocketArray::Number n);
    void Closed(SocketArray::Number n);
    void Failed(SocketArray::Number n);

private:
    struct Slot {
        QTcpSocket* pSocket = nullptr;
        QDateTime dtTag;
        bool bFailed = false;
    };

    Number TakeNumber();

    std::map<Number, Slot> m_mapSlots;
    std::set<Number> m_setFree;
    int m_nNext = 1; // the lowest number never given out
};
