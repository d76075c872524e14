#pragma once
#include <QStringList>

#include "server/settings.h"

// What the program sets up once at start, before its first screen.
namespace startup {
// Fills the lookups' caller table from every family that calls a lookup.
void registerLookupCallers();

// What the command line asks for, with the connection settings read.
struct Launch {
    enum class Action {
        Run,           // open the program with `params`
        Print,         // --help or --version: write `text` to standard output, end with 0
        UsageError,    // an unknown option or a missing value: write `text` to standard error, end with 2
        SettingsError  // a malformed setting: show `text` (also on standard error), end with 1
    } action = Action::Run;
    QString text;
    ConnParams params;
};
// `args` is the whole command line, the program's name first; `sources` are the settings files and the
// environment (the --server option is added here).
Launch readCommandLine(const QStringList& args, settings::Sources sources);
}  // namespace startup
