#pragma once

#include <QString>

// The password of the application role KAVRO_USER as the programs find it: the environment
// (KAVRO_ROLE_PASSWORD) first, then the file the demo keeps it in. Never the command line, where
// every local user could read it.
namespace cli {

// ${XDG_CONFIG_HOME:-~/.config}/kavro/role-password
QString rolePasswordFile();

// The password, or empty when neither the environment nor the file gives one. Only the file's
// first line counts, without its line end.
QString findRolePassword();

// What a refused or missing role password tells the user to do.
QString rolePasswordHint();

} // namespace cli
