#pragma once

#include <netquill/clsHelper.h>
#include <netquill/clsIP.h>

#include <QByteArray>

#include <string>

namespace NetquillTest {

inline netquill::clsIP IP(const QByteArray& sText) {
    return netquill::clsHelper::Instance().BuildIP(sText.toStdString());
}

inline QByteArray Text(const netquill::clsIP& objIP,
                       netquill::udtOctetFormat typBase = netquill::octDecimal, bool bPad = false) {
    return QByteArray::fromStdString(objIP.Describe(typBase, bPad));
}

// An error as one line, so a single comparison checks number, source and
// description and prints all three when they differ.
inline QByteArray Error(quint32 lNumber, const QByteArray& sSource,
                        const QByteArray& sDescription) {
    return "0x" + QByteArray::number(lNumber, 16) + " " + sSource + ": " + sDescription;
}

template <typename Call> QByteArray Failure(Call&& call) {
    try {
        call();
    } catch (const netquill::IPError& objError) {
        return Error(objError.number(), QByteArray::fromStdString(objError.source()),
                     QByteArray::fromStdString(objError.description()));
    }
    return "no error";
}

} // namespace NetquillTest
