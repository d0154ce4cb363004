// Values of trivially copyable types at any alignment: record fields, parameter blocks and the
// operands of the inline comparisons are read and written through these, a memcpy that the
// compiler turns into one machine load or store.
#pragma once

#include <cstring>
#include <type_traits>

namespace orva {

template <typename T>
  requires std::is_trivially_copyable_v<T>
T LoadUnaligned(const void* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <typename T>
  requires std::is_trivially_copyable_v<T>
void StoreUnaligned(void* bytes, const T& value) {
  std::memcpy(bytes, &value, sizeof value);
}

}  // namespace orva
