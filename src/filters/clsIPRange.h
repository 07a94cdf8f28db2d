#pragma once

#include <QString>

#include <netquill/clsIP.h>

#include <memory>
#include <optional>

// A new identity for a range: "ID" and the next value of one process-wide
// counter ("ID1", "ID2", ...).
QString NextRangeID();

// One blocked client address, or an inclusive range of them. The identity
// belongs to the object, not to its addresses: a clone gets a new one.
class clsIPRange {
public:
    clsIPRange();
    clsIPRange(const clsIPRange&) = delete;
    clsIPRange& operator=(const clsIPRange&) = delete;

    bool Enabled() const { return m_bEnabled; }
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    QString UniqueID() const { return m_sUniqueID; }
    // True once both addresses have been read.
    bool Valid() const { return m_bValid; }

    // Dotted decimal without padding. A range that is not valid shows the
    // text it was given instead.
    QString FromAddress() const { return m_sFrom; }
    QString ToAddress() const { return m_sTo; }
    // "10.0.0.5" for a single address, "10.0.0.1-10.0.0.9" for a range.
    QString Describe() const;

    std::unique_ptr<clsIPRange> Clone() const;

    // Reads "<flag>,<from>[-<to>]"; an unreadable text leaves the range not
    // valid and raises nothing.
    void BuildFromString(const QString& sData);
    // "1,10.0.0.5" or "0,10.0.0.1-10.0.0.9".
    QString WriteToString() const;
    // An empty sTo makes a single address. The addresses keep the order given:
    // a low address above the high one makes a valid range holding nothing.
    void Build(bool bEnabled, const QString& sFrom, const QString& sTo);

    // Both ends included. A text that is not an address, or a range that is
    // not valid, gives false.
    bool IsInRange(const QString& sIP) const;
    bool IsInRange(const netquill::clsIP& objIP) const;

private:
    QString m_sUniqueID;
    bool m_bEnabled = false;
    bool m_bValid = false;
    netquill::clsIP m_objLow;
    netquill::clsIP m_objHigh;
    QString m_sFrom;
    QString m_sTo;
    // What BuildFromString read, kept only while the range is not valid so
    // that an entry this version cannot read is written back as it was found.
    std::optional<QString> m_sReadText;
    bool m_bReadEnabled = false;
};
