// List order: each byte gets a primary weight (its class, then its base letter) and a
// secondary one (the accent); lines compare by primary weights first, then by secondary ones.
#include "platform/Collation.h"

#include <string>

#include "platform/CString.h"

namespace orva {
namespace {

// Base letters of the accented Windows-1252 letters 0xC0-0xFF (after upper-casing); 0 where
// the byte is not a letter.
constexpr const char* kLatinBases =
    "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTS"   // 0xC0-0xDF (0xD7 is the multiplication sign)
    "AAAAAAACEEEEIIIIDNOOOOO\0OUUUUYTY";  // 0xE0-0xFF (0xF7 is the division sign)

struct Weights {
  std::string primary;
  std::string secondary;
};

void AppendWeights(unsigned char byte, Weights& weights) {
  const unsigned char upper = static_cast<unsigned char>(UpperAnsi(char(byte)));
  char base = 0;
  if (upper >= 'A' && upper <= 'Z') base = char(upper);
  if (byte >= 0xC0) base = kLatinBases[byte - 0xC0];
  if (byte == 0x8A || byte == 0x9A) base = 'S';
  if (byte == 0x8E || byte == 0x9E) base = 'Z';
  if (byte == 0x9F) base = 'Y';
  if (byte == 0x8C || byte == 0x9C || byte == 0xC6 || byte == 0xE6) {
    const bool oe = byte == 0x8C || byte == 0x9C;
    weights.primary += char(3);
    weights.primary += oe ? 'O' : 'A';
    weights.primary += char(3);
    weights.primary += 'E';
    weights.secondary += "\x01\x01";
    return;
  }
  if (byte == 0xDF) {
    weights.primary += "\x03S\x03S";
    weights.secondary += "\x01\x01";
    return;
  }
  char group;
  char value;
  if (base) {
    group = 3;
    value = base;
  } else if (byte >= '0' && byte <= '9') {
    group = 2;
    value = char(byte);
  } else if (byte <= ' ') {
    group = 0;
    value = char(byte);
  } else {
    group = 1;
    value = char(byte);
  }
  weights.primary += group;
  weights.primary += value;
  weights.secondary += char(base && upper != static_cast<unsigned char>(base) ? upper : 1);
}

Weights WeightsOf(const char* text) {
  Weights weights;
  for (const char* at = text ? text : ""; *at; ++at) AppendWeights(static_cast<unsigned char>(*at), weights);
  return weights;
}

int CompareBytes(const std::string& a, const std::string& b) {
  const int result = a.compare(b);
  return result < 0 ? -1 : result > 0 ? 1 : 0;
}

}  // namespace

int CompareListText(const char* a, const char* b) {
  const Weights left = WeightsOf(a);
  const Weights right = WeightsOf(b);
  if (const int primary = CompareBytes(left.primary, right.primary)) return primary;
  return CompareBytes(left.secondary, right.secondary);
}

bool StartsWithNoCase(const char* text, const char* prefix) {
  const char* at = text ? text : "";
  for (const char* want = prefix ? prefix : ""; *want; ++want, ++at)
    if (!*at || LowerAnsi(*at) != LowerAnsi(*want)) return false;
  return true;
}

}  // namespace orva
