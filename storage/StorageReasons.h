// The reasons that several storages give in their LastResult, written once, so that every
// storage words one situation alike.
#pragma once

namespace orva {

// A filter that another process or user has locked for editing.
inline constexpr const char* kHeldByAnotherUser = "another user is editing it";

}  // namespace orva
