#include "server/busy.h"

namespace busy {
namespace {
Hook& hook() {
    static Hook h;
    return h;
}
// Each thread counts its own waits (the hook, the wait cursor, belongs to the thread of the windows).
thread_local int depth = 0;
}  // namespace

void setHook(Hook h) {
    hook() = std::move(h);
}

Scope::Scope() {
    if (depth++ == 0 && hook()) hook()(true);
}

Scope::~Scope() {
    if (--depth == 0 && hook()) hook()(false);
}
}  // namespace busy
