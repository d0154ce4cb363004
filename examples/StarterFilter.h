// The filter the examples' host gives a user who has none yet: the orders of a city that starts
// with "Gen" with an amount of at least 1000. The caller owns the tree.
#pragma once

#include <cstring>
#include <memory>

#include <orvafilters/dictionary/Condition.h>

namespace example {

// Rows of the default relation catalogue (their numbering is persistent).
constexpr WORD kText2StartsWith = 42;
constexpr WORD kCurrencyGreaterOrEqual = 147;

inline std::unique_ptr<CCondition> StarterFilter() {
  auto city = std::make_unique<CCondition>();
  city->SetVariable("CITY");
  city->m_relation = kText2StartsWith;
  std::strcpy(reinterpret_cast<char*>(city->m_param), "Gen");

  auto amount = std::make_unique<CCondition>();
  amount->SetVariable("AMOUNT");
  amount->m_relation = kCurrencyGreaterOrEqual;
  const LONGLONG minimum = 1000 * 10000LL;  // currency: 4 decimals
  std::memcpy(amount->m_param, &minimum, sizeof minimum);
  amount->m_conj = CCondition::eAnd;

  auto filter = std::make_unique<CCondition>();
  filter->SetType(CCondition::eGroup);
  filter->SetName("Grandes commandes", FALSE);
  filter->AddConjCondition(city.release());
  filter->AddConjCondition(amount.release());
  return filter;
}

}  // namespace example
