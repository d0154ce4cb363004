// The number tests: integers, decimals and currency at their width, reals with IEEE semantics.
#include <cstdint>

#include "relations/Tests.h"
#include "relations/TestsCommon.h"

using orva::ReadBlock;

extern "C" {

// Expands ORVA_COMPARISON_TESTS for the integer widths and the two real types, giving it a name,
// an element's byte width and two readers. Both readers on a line have the same type as the width,
// and the three must change together. Signedness matters too: the byte 0xFF reads as -1 through
// the Int8 reader and as 255 through the UInt8 one.
ORVA_COMPARISON_TESTS(Int8, sizeof(std::int8_t), ReadBlock<std::int8_t>, ReadBlock<std::int8_t>)
ORVA_COMPARISON_TESTS(UInt8, sizeof(std::uint8_t), ReadBlock<std::uint8_t>, ReadBlock<std::uint8_t>)
ORVA_COMPARISON_TESTS(Int16, sizeof(std::int16_t), ReadBlock<std::int16_t>, ReadBlock<std::int16_t>)
ORVA_COMPARISON_TESTS(UInt16, sizeof(std::uint16_t), ReadBlock<std::uint16_t>, ReadBlock<std::uint16_t>)
ORVA_COMPARISON_TESTS(Int32, sizeof(std::int32_t), ReadBlock<std::int32_t>, ReadBlock<std::int32_t>)
ORVA_COMPARISON_TESTS(UInt32, sizeof(std::uint32_t), ReadBlock<std::uint32_t>, ReadBlock<std::uint32_t>)
ORVA_COMPARISON_TESTS(Int64, sizeof(std::int64_t), ReadBlock<std::int64_t>, ReadBlock<std::int64_t>)
ORVA_COMPARISON_TESTS(UInt64, sizeof(std::uint64_t), ReadBlock<std::uint64_t>, ReadBlock<std::uint64_t>)
ORVA_COMPARISON_TESTS(Double, sizeof(double), ReadBlock<double>, ReadBlock<double>)
ORVA_COMPARISON_TESTS(Float, sizeof(float), ReadBlock<float>, ReadBlock<float>)

}  // extern "C"
