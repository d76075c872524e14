#pragma once

// What the program sets up once at start, before its first screen.
namespace startup {
// Fills the lookups' caller table from every family that calls a lookup.
void registerLookupCallers();
}  // namespace startup
