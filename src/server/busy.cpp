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
thread_local int depth = 0;         // each thread's own waits (the program waits on one)
std::atomic<bool> running{false};  // a wait is in the runner (one connection: a nested wait runs in place)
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
    Scope wait;
    if (!runner() || running) {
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
