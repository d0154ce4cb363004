// The number tests: integers, decimals and currency at their width, reals with IEEE semantics.
#include <cstdint>

#include "relations/Tests.h"
#include "relations/TestsCommon_p.h"

using orva::ReadBlock;

extern "C" {

ORVA_COMPARISON_TESTS(Int8, ReadBlock<std::int8_t>, ReadBlock<std::int8_t>)
ORVA_COMPARISON_TESTS(UInt8, ReadBlock<std::uint8_t>, ReadBlock<std::uint8_t>)
ORVA_COMPARISON_TESTS(Int16, ReadBlock<std::int16_t>, ReadBlock<std::int16_t>)
ORVA_COMPARISON_TESTS(UInt16, ReadBlock<std::uint16_t>, ReadBlock<std::uint16_t>)
ORVA_COMPARISON_TESTS(Int32, ReadBlock<std::int32_t>, ReadBlock<std::int32_t>)
ORVA_COMPARISON_TESTS(UInt32, ReadBlock<std::uint32_t>, ReadBlock<std::uint32_t>)
ORVA_COMPARISON_TESTS(Int64, ReadBlock<std::int64_t>, ReadBlock<std::int64_t>)
ORVA_COMPARISON_TESTS(UInt64, ReadBlock<std::uint64_t>, ReadBlock<std::uint64_t>)
ORVA_COMPARISON_TESTS(Double, ReadBlock<double>, ReadBlock<double>)
ORVA_COMPARISON_TESTS(Float, ReadBlock<float>, ReadBlock<float>)

}  // extern "C"
