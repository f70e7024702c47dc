/*
 * Derives a salted digest from a role password and later checks a typed password against it. A new
 * digest carries a fresh random salt, the iteration count and the hash. The check repeats the same
 * derivation with the stored salt and count, so digests made with different counts stay
 * verifiable.
 */
#include "RolePassword.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace kavro::sqlite_server {

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    // One block of output (32 bytes) is all a stored digest needs.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray block = u;
    // The first round is already in u, so 3 iterations run this loop twice; reset() drops the
    // message but keeps the password as key.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype j = 0; j < block.size(); ++j)
            block[j] = char(block[j] ^ u[j]);
    }
    return block;
}

PasswordDigest digestPassword(const QString& password, int iterations) {
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt.size() / qsizetype(sizeof(quint32)));
    return {salt, iterations, pbkdf2Sha256(password.toUtf8(), salt, iterations)};
}

bool passwordMatches(const QString& password, const PasswordDigest& stored) {
    // Without this test, a count of 0 would still yield the result of one round.
    if (stored.iterations <= 0 || stored.hash.isEmpty())
        return false;
    const QByteArray candidate = pbkdf2Sha256(password.toUtf8(), stored.salt, stored.iterations);
    if (candidate.size() != stored.hash.size())
        return false;
    unsigned char difference = 0; // the same time whatever byte differs
    for (qsizetype i = 0; i < candidate.size(); ++i)
        difference |= static_cast<unsigned char>(candidate[i] ^ stored.hash[i]);
    return difference == 0;
}

} // namespace kavro::sqlite_server
