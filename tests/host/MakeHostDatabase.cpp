// Creates an empty Kavro database for the host tests, whose hosts (C, Python) cannot make one:
//
//   make_host_database <folder>      (the role password from KAVRO_ROLE_PASSWORD)

#include "kavro/sqlite_server/SqliteServer.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_host_database <folder>\n");
        return 2;
    }
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        QDir().mkpath(folder);
        kavro::sqlite_server::CreateOptions options;
        options.rolePassword = qEnvironmentVariable("KAVRO_ROLE_PASSWORD");
        options.replace = true;
        kavro::sqlite_server::createDatabase(folder, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_host_database: %s\n", e.what());
        return 1;
    }
    return 0;
}
