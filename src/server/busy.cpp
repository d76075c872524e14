#include "server/busy.h"

#include <atomic>

namespace busy {
namespace {
Hook& hook() {
    static Hook h;
    return h;
}
Runner& runner() {
    static Runner r;
    return r;
}
// Each thread counts its own waits (the hook, the wait cursor, belongs to the thread of the windows).
thread_local int depth = 0;
// A wait is in the runner; a wait started inside it (one connection) runs in place, on the runner's thread.
std::atomic<bool> running{false};
}  // namespace

void setHook(Hook h) {
    hook() = std::move(h);
}

void setRunner(Runner r) {
    runner() = std::move(r);
}

Scope::Scope() {
    if (depth++ == 0 && hook()) hook()(true);
}

Scope::~Scope() {
    if (--depth == 0 && hook()) hook()(false);
}

void run(const std::function<void()>& work) {
    if (running) {  // inside a wait already counted, on the runner's thread
        work();
        return;
    }
    Scope wait;
    if (!runner()) {
        work();
        return;
    }
    running = true;
    struct Reset {
        ~Reset() { running = false; }
    } reset;
    runner()(work);
}
}  // namespace busy
