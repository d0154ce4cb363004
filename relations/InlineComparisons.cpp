// The inline forms of the common relation tests: integers, decimals and currency, reals,
// dates, times and quarters, booleans, characters, GUIDs, text equality, "Commence par" and
// "Contient", and the every-record rows. Each gives, record for record, what the Test it is
// registered for gives; it stands for it only on a field of the width it reads.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dictionary/InlineComparison.h"
#include "platform/Unaligned.h"
#include "relations/Tests.h"
#include "relations/TestsCommon.h"

namespace {

using orva::ReadBlock;
using orva::SInlineComparison;
using orva::SInlineRegistration;
using orva::UpperAscii;
using orva::detail::kLaneOnes;
using orva::detail::LoadLanes;
using orva::detail::UpperLanes;
using orva::detail::ZeroLanes;

template <typename Operand>
void StoreOperand(BYTE* operand, const Operand& value) {
  static_assert(sizeof(Operand) <= orva::kInlineOperandSize);
  orva::StoreUnaligned(operand, value);
}

template <typename Operand>
Operand LoadOperand(const BYTE* operand) {
  return orva::LoadUnaligned<Operand>(operand);
}

// The position and bit forms of a comparison whose Keep(operand) gives the test of one field.
template <typename Comparison>
struct SFieldForms {
  static std::size_t Narrow(const BYTE* operand, const BYTE* fields, std::size_t stride, const std::uint16_t* from,
                            std::uint16_t* to, std::size_t count) {
    return orva::NarrowSelection(fields, stride, from, to, count, Comparison::Keep(operand));
  }
  static void Mark(const BYTE* operand, const BYTE* fields, std::size_t stride, std::size_t count,
                   const std::uint64_t* within, std::uint64_t* to) {
    orva::MarkSelection(fields, stride, count, within, to, Comparison::Keep(operand));
  }
  static constexpr SInlineComparison kComparison{Comparison::Prepare, Narrow, Mark};
};

// A field of T compared with the block's T: the integer, decimal, currency and real rows, and
// the dates and times, whose little-endian 32 bits order them as the calendar and the clock do.
template <typename T, typename Compare>
struct SNumberComparison {
  static bool Prepare(const BYTE* block, const DVariable* variable, BYTE* operand) {
    if (!variable || variable->GetCapacity() != int(sizeof(T))) return false;
    StoreOperand(operand, ReadBlock<T>(block));
    return true;
  }
  static auto Keep(const BYTE* operand) {
    return [value = LoadOperand<T>(operand)](const BYTE* field) { return Compare{}(ReadBlock<T>(field), value); };
  }
};

// "Est au" on a date: the month byte's quarter, as (month - 1) / 3 truncates. That quotient
// never falls as the month grows, so a quarter's months are one run of byte values: the
// month's distance past the run's first, as a byte, is below the run's length.
struct SQuarterComparison {
  struct SOperand {
    BYTE first;
    BYTE length;  // at most four months
  };
  static bool Prepare(const BYTE* block, const DVariable* variable, BYTE* operand) {
    if (!variable || variable->GetCapacity() != 4) return false;
    const auto quarter = ReadBlock<std::int32_t>(block);
    SOperand months{0, 0};
    for (int month = 0; month < 256; ++month)
      if ((month - 1) / 3 == quarter && months.length++ == 0) months.first = BYTE(month);
    StoreOperand(operand, months);
    return true;
  }
  static auto Keep(const BYTE* operand) {
    return [months = LoadOperand<SOperand>(operand)](const BYTE* field) {
      return BYTE(field[1] - months.first) < months.length;
    };
  }
};

// One-byte booleans (any non-zero byte is true), 32-bit booleans (the position or its digit
// character) and characters; `Same` is true for "Est" and "Est égal à", false for the negation.
template <bool Same>
struct SBool8Comparison {
  static bool Prepare(const BYTE* block, const DVariable* variable, BYTE* operand) {
    if (!variable || variable->GetCapacity() != 1) return false;
    StoreOperand(operand, bool(block[0] != 0));
    return true;
  }
  static auto Keep(const BYTE* operand) {
    return [value = LoadOperand<bool>(operand)](const BYTE* field) { return ((field[0] != 0) == value) == Same; };
  }
};

template <bool Same>
struct SBoolComparison {
  static bool Prepare(const BYTE* block, const DVariable* variable, BYTE* operand) {
    if (!variable || variable->GetCapacity() != 4) return false;
    StoreOperand(operand, ReadBlock<std::uint32_t>(block));
    return true;
  }
  static auto Keep(const BYTE* operand) {
    const auto position = LoadOperand<std::uint32_t>(operand);
    return [position, digit = position + '0'](const BYTE* field) {
      const auto value = ReadBlock<std::uint32_t>(field);
      return (value == position || value == digit) == Same;
    };
  }
};

template <bool Same>
struct SCharComparison {
  static bool Prepare(const BYTE* block, const DVariable* variable, BYTE* operand) {
    if (!variable || variable->GetCapacity() != 1) return false;
    StoreOperand(operand, block[0]);
    return true;
  }
  static auto Keep(const BYTE* operand) {
    return [value = operand[0]](const BYTE* field) { return (field[0] == value) == Same; };
  }
};

template <bool Same>
struct SGuidComparison {
  struct SOperand {
    std::uint64_t low, high;
  };
  static bool Prepare(const BYTE* block, const DVariable* variable, BYTE* operand) {
    if (!variable || variable->GetCapacity() != 16) return false;
    StoreOperand(operand, SOperand{ReadBlock<std::uint64_t>(block), ReadBlock<std::uint64_t>(block + 8)});
    return true;
  }
  static auto Keep(const BYTE* operand) {
    return [guid = LoadOperand<SOperand>(operand)](const BYTE* field) {
      return (ReadBlock<std::uint64_t>(field) == guid.low && ReadBlock<std::uint64_t>(field + 8) == guid.high) == Same;
    };
  }
};

// The lanes of the first `bytes` bytes (at most eight) of a little-endian word.
std::uint64_t LowBytesMask(int bytes) { return bytes >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * bytes)) - 1; }

// The block's text folded to upper case once, zeros after it, and the field's bounds.
struct STextOperand {
  int capacity;
  int limit;  // where "Est égal à" stops scanning (a type 7 field: one byte before its capacity)
  int length;
  BYTE upper[kParamBlockSize];
};

STextOperand TextOperand(const BYTE* block, const DVariable& variable, int length) {
  STextOperand text{};
  text.capacity = std::max(variable.GetCapacity(), 0);
  text.limit = variable.GetType() == eTypeFixedText ? text.capacity - 1 : text.capacity;
  text.length = length;
  for (int i = 0; i < length; ++i) text.upper[i] = UpperAscii(block[i]);
  return text;
}

// The operand of "Est égal à" and "Commence par": the block's whole text.
bool PrepareWholeText(const BYTE* block, const DVariable* variable, BYTE* operand) {
  if (!variable) return false;
  StoreOperand(operand, TextOperand(block, *variable, orva::BlockTextLength(block)));
  return true;
}

// "Est égal à" on a text: the positions before the field's first zero, its capacity and its
// limit are compared folded, then the position after them.
template <bool Same>
struct STextEqualComparison {
  static bool Equal(const STextOperand& text, const BYTE* field) {
    int i = 0;
    for (; i < text.length; ++i) {
      if (i >= text.limit || i >= text.capacity || field[i] == 0) break;
      if (UpperAscii(field[i]) != text.upper[i]) return false;
    }
    // Every field byte before i is non-zero: the one at i, if the capacity has it, is the next.
    const BYTE next = i < text.capacity ? field[i] : 0;
    return UpperAscii(next) == text.upper[i];
  }
  static std::size_t Narrow(const BYTE* operand, const BYTE* fields, std::size_t stride, const std::uint16_t* from, std::uint16_t* to,
                            std::size_t count) {
    const auto text = LoadOperand<STextOperand>(operand);
    return orva::NarrowSelection(fields, stride, from, to, count, [&text](const BYTE* field) { return Equal(text, field) == Same; });
  }
  static constexpr SInlineComparison kComparison{PrepareWholeText, Narrow, nullptr, 4};
};

// "Commence par": every position of a non-empty parameter that fits the capacity matches
// folded; a zero of the field never matches a parameter byte.
struct SStartsWithComparison {
  static std::size_t Narrow(const BYTE* operand, const BYTE* fields, std::size_t stride, const std::uint16_t* from, std::uint16_t* to,
                            std::size_t count) {
    const auto text = LoadOperand<STextOperand>(operand);
    if (text.length == 0) return orva::KeepEvery(from, to, count);
    if (text.length > text.capacity) return 0;
    if (text.length <= 8 && text.capacity >= 8) {
      const std::uint64_t mask = LowBytesMask(text.length);
      const std::uint64_t prefix = ReadBlock<std::uint64_t>(text.upper) & mask;
      return orva::NarrowSelection(fields, stride, from, to, count,
                      [mask, prefix](const BYTE* field) { return (UpperLanes(ReadBlock<std::uint64_t>(field)) & mask) == prefix; });
    }
    return orva::NarrowSelection(fields, stride, from, to, count, [&text](const BYTE* field) {
      for (int i = 0; i < text.length; ++i)
        if (UpperAscii(field[i]) != text.upper[i]) return false;
      return true;
    });
  }
  static constexpr SInlineComparison kComparison{PrepareWholeText, Narrow, nullptr, 2};
};

// "Contient": the parameter, cut to the capacity, anywhere before the field's first zero; the
// field is scanned eight bytes at a time for the parameter's first letter.
struct SContainsComparison {
  static bool Prepare(const BYTE* block, const DVariable* variable, BYTE* operand) {
    if (!variable) return false;
    const int capacity = std::max(variable->GetCapacity(), 0);
    StoreOperand(operand, TextOperand(block, *variable, orva::detail::BoundedLength(block, std::min(orva::kBlockTextMax, capacity))));
    return true;
  }
  // The letters a window must start with, as lanes, and the parameter's first eight.
  struct SNeedle {
    std::uint64_t first, second;  // the first and second letter in every lane
    std::uint64_t mask, prefix;   // a parameter of at most eight bytes: its lanes and letters
  };
  // Eight windows at a time: those starting before the text's first zero whose first two
  // letters match are compared further.
  static bool Contains(const STextOperand& text, const SNeedle& needle, const BYTE* field) {
    const int starts = text.capacity - text.length + 1;
    for (int base = 0; base < starts; base += 8) {
      const int available = text.capacity - base;
      const std::uint64_t word = available >= 8 ? ReadBlock<std::uint64_t>(field + base) : LoadLanes(field + base, available);
      const std::uint64_t zeros = ZeroLanes(word);
      std::uint64_t hits = ZeroLanes(UpperLanes(word) ^ needle.first) & ((zeros & (~zeros + 1)) - 1);
      if (text.length > 1 && hits) {
        // Lane 7's window would need the byte after the word, which a window of two or more
        // bytes starting there has only when the capacity goes on.
        const std::uint64_t next = available >= 9 ? ReadBlock<std::uint64_t>(field + base + 1) : word >> 8;
        hits &= ZeroLanes(UpperLanes(next) ^ needle.second);
      }
      if (starts - base < 8) hits &= LowBytesMask(starts - base);
      for (; hits != 0; hits &= hits - 1) {
        const int start = base + std::countr_zero(hits) / 8;
        const BYTE* candidate = field + start;
        if (needle.mask && start + 8 <= text.capacity) {
          if ((UpperLanes(ReadBlock<std::uint64_t>(candidate)) & needle.mask) == needle.prefix) return true;
          continue;
        }
        int i = 2;
        while (i < text.length && UpperAscii(candidate[i]) == text.upper[i]) ++i;
        if (i >= text.length) return true;
      }
      if (zeros != 0) return false;
    }
    return false;
  }
#if defined(__SSE2__)
  // A letter of the parameter (folded to upper case) as the vector scan compares it, prepared
  // once per call: an ASCII letter matches either case, so the case bit is set on both sides;
  // any other byte matches only itself.
  struct SVectorLetter {
    explicit SVectorLetter(BYTE upper) {
      const bool letter = upper >= 'A' && upper <= 'Z';
      caseBit = _mm_set1_epi8(char(letter ? 0x20 : 0));
      value = _mm_set1_epi8(char(letter ? upper | 0x20 : upper));
    }
    std::uint64_t Matches(__m128i bytes) const {
      return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, caseBit), value))));
    }
    __m128i caseBit, value;
  };

  // The field (capacity a multiple of 16, at most 64) scanned sixteen bytes at a time for the
  // bits of the bytes that are the parameter's first letter, its last, and zero. A window is
  // compared further only where both its ends match, which leaves few but the true matches of
  // a text (a first letter alone is common): the bytes between are compared one by one, and
  // one of them is the zero where a window runs past the end of the text.
  template <int Capacity>
  static bool ContainsByVectors(const STextOperand& text, const SVectorLetter& first, const SVectorLetter& last,
                                const BYTE* field) {
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t firsts = 0, lasts = 0, zeros = 0;
#pragma GCC unroll 4
    for (int base = 0; base < Capacity; base += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field + base));
      firsts |= first.Matches(bytes) << base;
      lasts |= last.Matches(bytes) << base;
      zeros |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)))) << base;
    }
    const int starts = Capacity - text.length + 1;
    std::uint64_t hits = firsts & (lasts >> (text.length - 1)) & (zeros ? (zeros & (~zeros + 1)) - 1 : ~std::uint64_t(0));
    if (starts < 64) hits &= (std::uint64_t(1) << starts) - 1;
    for (; hits != 0; hits &= hits - 1) {
      const BYTE* candidate = field + std::countr_zero(hits);
      int i = 1;
      while (i < text.length - 1 && UpperAscii(candidate[i]) == text.upper[i]) ++i;
      if (i >= text.length - 1) return true;
    }
    return false;
  }
#endif

  static std::size_t Narrow(const BYTE* operand, const BYTE* fields, std::size_t stride, const std::uint16_t* from, std::uint16_t* to,
                            std::size_t count) {
    const auto text = LoadOperand<STextOperand>(operand);
    if (text.length == 0) return orva::KeepEvery(from, to, count);
#if defined(__SSE2__)
    if (text.capacity % 16 == 0 && text.capacity <= 64 && text.length <= text.capacity) {
      const SVectorLetter first(text.upper[0]), last(text.upper[text.length - 1]);
      // The field's width as a constant: the scan's steps unrolled, its shifts fixed.
      const auto narrow = [&]<int Capacity>() {
        return orva::NarrowSelection(fields, stride, from, to, count, [&](const BYTE* field) {
          return ContainsByVectors<Capacity>(text, first, last, field);
        });
      };
      switch (text.capacity) {
        case 16: return narrow.template operator()<16>();
        case 32: return narrow.template operator()<32>();
        case 48: return narrow.template operator()<48>();
        default: return narrow.template operator()<64>();  // the widest scanned so
      }
    }
#endif
    SNeedle needle{kLaneOnes * text.upper[0], kLaneOnes * text.upper[1], 0, 0};
    if (text.length <= 8) {
      needle.mask = LowBytesMask(text.length);
      needle.prefix = ReadBlock<std::uint64_t>(text.upper) & needle.mask;
    }
    return orva::NarrowSelection(fields, stride, from, to, count, [&text, &needle](const BYTE* field) { return Contains(text, needle, field); });
  }
  static constexpr SInlineComparison kComparison{Prepare, Narrow, nullptr, 8};
};

template <bool Every>
struct SConstantComparison {
  static bool Prepare(const BYTE*, const DVariable*, BYTE*) { return true; }
  static std::size_t Narrow(const BYTE*, const BYTE*, std::size_t, const std::uint16_t* from, std::uint16_t* to,
                            std::size_t count) {
    return Every ? orva::KeepEvery(from, to, count) : 0;
  }
  static void Mark(const BYTE*, const BYTE*, std::size_t, std::size_t count, const std::uint64_t* within, std::uint64_t* to) {
    for (std::size_t word = 0; word < (count + 63) / 64; ++word) to[word] = Every ? within[word] : 0;
  }
  static constexpr SInlineComparison kComparison{Prepare, Narrow, Mark};
};

#define ORVA_INLINE_NUMBER_ROWS(Name, T)                                                   \
  {RelTest##Name##Equal, SFieldForms<SNumberComparison<T, std::equal_to<>>>::kComparison},              \
      {RelTest##Name##Different, SFieldForms<SNumberComparison<T, std::not_equal_to<>>>::kComparison},  \
      {RelTest##Name##Less, SFieldForms<SNumberComparison<T, std::less<>>>::kComparison},               \
      {RelTest##Name##LessOrEqual, SFieldForms<SNumberComparison<T, std::less_equal<>>>::kComparison},  \
      {RelTest##Name##Greater, SFieldForms<SNumberComparison<T, std::greater<>>>::kComparison},         \
      {RelTest##Name##GreaterOrEqual, SFieldForms<SNumberComparison<T, std::greater_equal<>>>::kComparison}

const SInlineRegistration kInlineComparisons[] = {
    ORVA_INLINE_NUMBER_ROWS(Int8, std::int8_t),
    ORVA_INLINE_NUMBER_ROWS(UInt8, std::uint8_t),
    ORVA_INLINE_NUMBER_ROWS(Int16, std::int16_t),
    ORVA_INLINE_NUMBER_ROWS(UInt16, std::uint16_t),
    ORVA_INLINE_NUMBER_ROWS(Int32, std::int32_t),
    ORVA_INLINE_NUMBER_ROWS(UInt32, std::uint32_t),
    ORVA_INLINE_NUMBER_ROWS(Int64, std::int64_t),
    ORVA_INLINE_NUMBER_ROWS(UInt64, std::uint64_t),
    ORVA_INLINE_NUMBER_ROWS(Double, double),
    ORVA_INLINE_NUMBER_ROWS(Float, float),
    ORVA_INLINE_NUMBER_ROWS(Date, std::uint32_t),
    ORVA_INLINE_NUMBER_ROWS(Time, std::uint32_t),
    {RelTestDateQuarter, SFieldForms<SQuarterComparison>::kComparison},
    {RelTestBool8Equal, SFieldForms<SBool8Comparison<true>>::kComparison},
    {RelTestBool8Different, SFieldForms<SBool8Comparison<false>>::kComparison},
    {RelTestBoolEqual, SFieldForms<SBoolComparison<true>>::kComparison},
    {RelTestBoolDifferent, SFieldForms<SBoolComparison<false>>::kComparison},
    {RelTestCharEqual, SFieldForms<SCharComparison<true>>::kComparison},
    {RelTestCharDifferent, SFieldForms<SCharComparison<false>>::kComparison},
    {RelTestGuidEqual, SFieldForms<SGuidComparison<true>>::kComparison},
    {RelTestGuidDifferent, SFieldForms<SGuidComparison<false>>::kComparison},
    {RelTestTextEqual, STextEqualComparison<true>::kComparison},
    {RelTestTextDifferent, STextEqualComparison<false>::kComparison},
    {RelTestTextStartsWith, SStartsWithComparison::kComparison},
    {RelTestTextContains, SContainsComparison::kComparison},
    {RelTestEveryRecord, SConstantComparison<true>::kComparison},
    {RelTestNoRecord, SConstantComparison<false>::kComparison},
};

#undef ORVA_INLINE_NUMBER_ROWS

// While the library loads, before any filter can be prepared.
const bool kInlineComparisonsRegistered =
    (orva::RegisterInlineComparisons(kInlineComparisons, std::size(kInlineComparisons)), true);

}  // namespace
