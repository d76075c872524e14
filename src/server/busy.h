#pragma once
#include <functional>

// Marks the time the data path waits on the server (connecting, a statement). The data path knows nothing of
// cursors: the program hooks in what the user sees while it waits.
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
}  // namespace busy
