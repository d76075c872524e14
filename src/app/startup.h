#pragma once

#include <memory>

class Tdm;
class TfMain;
class TftReturKeluar_Detail_Edit;

// What the program sets up once at start, before its first screen.
namespace startup {
// Fills the lookups' caller table from every family that calls a lookup.
void registerLookupCallers();

// The program from its start to the main window shown with its login panel: the data module, the main
// window, the hidden outgoing-return line dialog; the update check runs once the window is up when asked for.
// main() makes one and runs the event loop; the start-up benchmark makes the same one.
class Program {
public:
    explicit Program(bool checkForUpdate = true);
    ~Program();
    TfMain& mainWindow() { return *main_; }

private:
    std::unique_ptr<Tdm> data_;  // first: the main window uses it from its creation on
    std::unique_ptr<TfMain> main_;
    std::unique_ptr<TftReturKeluar_Detail_Edit> returKeluarDetailEdit_;
};
}  // namespace startup
