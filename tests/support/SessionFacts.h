#pragma once

#include "dbe/HostConnection.h"

#include <QString>
#include <ostream>

namespace kavro::test {

// What a prepared session shows of itself, read through SQL under the server's own names, so
// that sessions prepared by different programs, or on different servers, compare.
struct SessionFacts {
    QString dateStyle; // the national settings; null before they were set
    QString role;      // the role in effect, "none" before one was enabled
    QString company;   // the current company; null before one was set
    QString user;      // the login
    bool readsFinance = false;

    bool operator==(const SessionFacts&) const = default;
};

SessionFacts sessionFactsOf(dbe::HostConnection& session);

inline void PrintTo(const SessionFacts& f, std::ostream* os) {
    *os << "{DateStyle " << f.dateStyle.toStdString() << ", role " << f.role.toStdString()
        << ", company " << f.company.toStdString() << ", user " << f.user.toStdString()
        << (f.readsFinance ? ", reads finance}" : ", reads no finance}");
}

} // namespace kavro::test
