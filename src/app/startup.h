#pragma once
#include <QStringList>

#include "server/settings.h"

#include <memory>

class Tdm;
class TfMain;
class TftReturKeluar_Detail_Edit;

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

// The program from its start to the main window shown with its login panel: the data module, the main
// window, the hidden outgoing-return line dialog; the update check runs once the window is up when asked for.
// main() makes one and runs the event loop; the start-up benchmark makes the same one.
class Program {
public:
    explicit Program(const ConnParams& params, bool checkForUpdate = true);
    ~Program();
    TfMain& mainWindow() { return *main_; }

private:
    std::unique_ptr<Tdm> data_;  // first: the main window uses it from its creation on
    std::unique_ptr<TfMain> main_;
    std::unique_ptr<TftReturKeluar_Detail_Edit> returKeluarDetailEdit_;
};
}  // namespace startup
