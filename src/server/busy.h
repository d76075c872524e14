#pragma once
#include <functional>

// Marks the time the data path waits on the server (connecting, a statement). The data path knows nothing of
// cursors or windows: the program hooks in what the user sees while it waits, and how a wait runs.
namespace busy {
// Called with true when a wait begins and false when it ends; nested waits report once.
using Hook = std::function<void(bool)>;
void setHook(Hook hook);

// A wait for as long as the scope lives.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Runs a wait's work and returns when it has ended; an exception the work throws reaches the caller of run.
// Without one installed, the work runs on the calling thread. The program installs one that runs it on a
// worker thread while the window keeps painting (and shows progress when it lasts).
using Runner = std::function<void(const std::function<void()>& work)>;
void setRunner(Runner runner);

// Runs `work` as one wait (inside a Scope) through the runner; a wait started while another runs (there is one
// connection) runs on the calling thread.
void run(const std::function<void()>& work);
}  // namespace busy
