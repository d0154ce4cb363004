// KVariant's readings of texts as numbers and of numbers as texts.
#include "toolkit/KVariant.h"

#include <cstdint>
#include <limits>
#include <string>

LONGLONG KVariant::AsInt64() const {
  // An empty variant also returns here, with the initial 0 of m_number.
  if (m_kind != Kind::kText) return m_number;
  const std::string& text = m_text.str();
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a magnitude so that the most negative value is reachable.
  const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<LONGLONG>::max()) + 1
                                       : std::uint64_t(std::numeric_limits<LONGLONG>::max());
  std::uint64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const unsigned digit = unsigned(text[i] - '0');
    // Tested before the multiplication, so the magnitude never passes the limit. With the positive
    // limit 9223372036854775807 and 922337203685477580 read so far, a digit 7 still fits, while 8
    // lowers the quotient to 922337203685477579 and saturates.
    if (magnitude > (limit - digit) / 10) {
      magnitude = limit;
      break;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (!negative) return LONGLONG(magnitude);
  // The lowest value is returned directly because its magnitude, one above the highest LONGLONG,
  // has no positive counterpart to negate.
  return magnitude == limit ? std::numeric_limits<LONGLONG>::min() : -LONGLONG(magnitude);
}

CString KVariant::AsChaine() const {
  if (m_kind == Kind::kText) return m_text;
  if (m_kind == Kind::kEmpty) return CString();
  return CString(std::to_string(m_number));
}
