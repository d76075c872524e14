#pragma once
#include <QString>

#include "server/driver.h"

// The connection settings read at start. Each source overrides the one before it, key by key:
//   1. the built-in parameters (config/builtin.env),
//   2. the system settings file /etc/farvesta-karvelo/farvesta.conf (the office's own: server, account
//      password, TLS),
//   3. the user's settings file ($XDG_CONFIG_HOME/farvesta-karvelo/farvesta.conf, usually
//      ~/.config/farvesta-karvelo/farvesta.conf),
//   4. the environment variable FARVESTA_SERVER (a server list),
//   5. the command-line option --server (a server list).
// A server list is HOST[:PORT][,HOST[:PORT]...]; an IPv6 address is written in brackets, [::1]:30306.
// Neither the environment nor the command line can carry a password.
namespace settings {

inline constexpr char kSystemFile[] = "/etc/farvesta-karvelo/farvesta.conf";
// The user's file, under the user's configuration folder.
QString userFile();

struct Sources {
    QString systemFile;
    QString userFile;
    QString envServers;  // FARVESTA_SERVER, when set
    bool envSet = false;
    QString cliServers;  // --server, when given
    bool cliSet = false;
};

// The sources the program reads: both files and FARVESTA_SERVER; the command line is added by the caller.
Sources standardSources();

struct Result {
    ConnParams params;
    QString error;  // empty when every setting was understood; never holds the password
    bool ok() const { return error.isEmpty(); }
};

// The settings over `defaults`. A malformed value names its source, its key and what is wrong.
Result load(const Sources& sources, const ConnParams& defaults);

// Parses a server list; on a malformed entry returns false with `error` naming it.
bool parseServers(const QString& text, int defaultPort, QList<ServerAddress>& out, QString& error);

// "host" for the built-in port, "host:port" otherwise (brackets around an IPv6 address).
QString display(const ServerAddress& a);
}  // namespace settings
