// The number tests: integers, decimals and currency at their width, reals with IEEE semantics.
#include <cstdint>

#include "relations/Tests.h"
#include "relations/TestsCommon_p.h"

using orva::detail::LoadValue;

extern "C" {

ORVA_COMPARISON_TESTS(Int8, LoadValue<std::int8_t>, LoadValue<std::int8_t>)
ORVA_COMPARISON_TESTS(UInt8, LoadValue<std::uint8_t>, LoadValue<std::uint8_t>)
ORVA_COMPARISON_TESTS(Int16, LoadValue<std::int16_t>, LoadValue<std::int16_t>)
ORVA_COMPARISON_TESTS(UInt16, LoadValue<std::uint16_t>, LoadValue<std::uint16_t>)
ORVA_COMPARISON_TESTS(Int32, LoadValue<std::int32_t>, LoadValue<std::int32_t>)
ORVA_COMPARISON_TESTS(UInt32, LoadValue<std::uint32_t>, LoadValue<std::uint32_t>)
ORVA_COMPARISON_TESTS(Int64, LoadValue<std::int64_t>, LoadValue<std::int64_t>)
ORVA_COMPARISON_TESTS(UInt64, LoadValue<std::uint64_t>, LoadValue<std::uint64_t>)
ORVA_COMPARISON_TESTS(Double, LoadValue<double>, LoadValue<double>)
ORVA_COMPARISON_TESTS(Float, LoadValue<float>, LoadValue<float>)

}  // extern "C"
