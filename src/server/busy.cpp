#include "server/busy.h"

namespace busy {
namespace {
Hook& hook() {
    static Hook h;
    return h;
}
thread_local int depth = 0;  // each thread's own waits (the program waits on one)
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
