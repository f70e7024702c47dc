#pragma once

#include <QByteArray>
#include <QString>

namespace kavro::sqlite_server {

// PBKDF2-HMAC-SHA256 digest of a role password; the password itself is never stored.
struct PasswordDigest {
    QByteArray salt;
    int iterations = 0;
    QByteArray hash;
};

inline constexpr int defaultPasswordIterations = 20000;

PasswordDigest digestPassword(const QString& password, int iterations = defaultPasswordIterations);
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations);
bool passwordMatches(const QString& password, const PasswordDigest& stored);

} // namespace kavro::sqlite_server
