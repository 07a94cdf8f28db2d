#pragma once

#include <QString>

class clsServer;

// Decides whether an entry is hidden from listings, and by what.
class ServerJudge {
public:
    struct Verdict {
        bool bHidden = false;
        QString sFilteredBy;
    };

    virtual ~ServerJudge() = default;
    virtual Verdict Judge(const clsServer& objServer) const = 0;
};
