// FilterBuilder: filters made in a host's code. A test is named by its variable, a relation
// named by what it tests (resolved to the catalogue row of the variable's type) and a value,
// either text in the user's regional form or a typed C++ value; the value reaches the parameter
// block through the row's own Get, from the same parameter control the condition editors read,
// so the block is what the editors store for that input. Groups join tests with "et" or "ou".
// User-interface thread, like the editors (the builder owns hidden parameter controls).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "platform/Result.h"

class CComboBox;
class CEdit;
class CWnd;

namespace orva {

/// What a test checks, named for every value type at once: Relation::kGreaterOrEqual is
/// "supérieur ou égal" on a number and "à partir de" on a date.
enum class Relation {
  kEveryRecord,     ///< "Tous": no variable, every record matches
  kNoRecord,        ///< "Aucun": no variable, no record matches
  kEqual,           ///< "égal" (or "est" on a boolean)
  kDifferent,       ///< "différent" (or "n'est pas" on a boolean)
  kLess,            ///< "inférieur" (or "avant" on a date or time)
  kLessOrEqual,     ///< "inférieur ou égal" (or "jusqu'au"/"jusqu'à")
  kGreater,         ///< "supérieur" (or "après")
  kGreaterOrEqual,  ///< "supérieur ou égal" (or "à partir de")
  kStartsWith,      ///< texts: "commence par"
  kContains,        ///< texts: "contient"
  kInQuarter,       ///< dates and time stamps: the quarter of the year, a list position 0 to 3
  kFromToday,       ///< dates and time stamps: a window around today, a list position 0 to 12
};

/// The name of `relation` as hosts and tools spell it: "GreaterOrEqual".
ORVA_EXPORT const char* RelationName(Relation relation);

/// The relation named `name` ("GreaterOrEqual", compared exactly); false for any other name.
ORVA_EXPORT bool ParseRelation(std::string_view name, Relation& relation);

/// An exact decimal number for the decimal and currency variables: an optional "-", digits and
/// at most one "." followed by no more decimals than the type keeps ("1234.5678").
struct Decimal {
  std::string text;  ///< the number as written
};

/// A calendar date for the date and time-stamp relations (a time stamp's test reads its date).
struct Date {
  int year = 0;   ///< four digits
  int month = 0;  ///< 1 to 12
  int day = 0;    ///< 1 to the month's last day
};

/// A time of day for the time relations.
struct Time {
  int hour = 0;        ///< 0 to 23
  int minute = 0;      ///< 0 to 59
  int second = 0;      ///< 0 to 59
  int hundredths = 0;  ///< 0 to 99
};

/// A line of a relation's drop-down list, from 0: a quarter, a window around today, an item
/// of a list-format variable's list.
struct ListPosition {
  int position = 0;  ///< the line, from 0
};

/// The value of a test: none (the every-record relations), text in the user's regional form
/// (UTF-8, as a person types it in the editor, or a line of the drop-down list) or a typed
/// value: an integer, a real number (double and float variables only), a Decimal, a Date, a
/// Time, a boolean or a ListPosition.
class ORVA_EXPORT TestValue {
 public:
  /// No value.
  TestValue() = default;
  /// Text in the user's regional form (UTF-8).
  TestValue(const char* text) : m_value(std::string(text)) {}
  /// Text in the user's regional form (UTF-8).
  TestValue(std::string text) : m_value(std::move(text)) {}
  /// An integer.
  TestValue(int value) : m_value(static_cast<long long>(value)) {}
  /// An integer.
  TestValue(long long value) : m_value(value) {}
  /// A real number, for double and float variables.
  TestValue(double value) : m_value(value) {}
  /// An exact decimal number.
  TestValue(Decimal value) : m_value(std::move(value)) {}
  /// A date.
  TestValue(Date value) : m_value(value) {}
  /// A time of day.
  TestValue(Time value) : m_value(value) {}
  /// A boolean, for the boolean variables.
  TestValue(bool value) : m_value(value) {}
  /// A line of the relation's list.
  TestValue(ListPosition value) : m_value(value) {}

  /// The value held.
  using Value = std::variant<std::monostate, std::string, long long, double, Decimal, Date, Time, bool, ListPosition>;
  /// The value held.
  const Value& Get() const { return m_value; }

 private:
  Value m_value;
};

/// How a group joins its children.
enum class Join {
  kAnd,  ///< "et": every child matches
  kOr,   ///< "ou": one child matches
};

/// A condition made by the builder, or why it was not made.
struct ConditionResult : Result {
  std::unique_ptr<CCondition> condition;  ///< the tree made; null on failure
};

/// Makes tests and groups on one rubric. Not copyable; user-interface thread.
class ORVA_EXPORT FilterBuilder {
 public:
  /// A builder on `rubric` (which outlives it) and the catalogue `relations` (by default the
  /// library's own, set by InitORVAFilters).
  explicit FilterBuilder(DRubric& rubric, CRelationsArray* relations = gDefaultRelationsArray);
  ~FilterBuilder();
  FilterBuilder(const FilterBuilder&) = delete;
  FilterBuilder& operator=(const FilterBuilder&) = delete;

  /// A test of element `arrayIndex` of variable `variable` (DDF name, UTF-8; empty for the
  /// every-record relations) through `relation` against `value`, named automatically as the
  /// editors name it. Fails, naming what is wrong, for an unknown variable, an index outside
  /// the array, a relation not defined for the variable's type (naming those that are), and a
  /// value that does not read as the relation's parameter (or that the field cannot hold).
  ConditionResult Test(std::string_view variable, Relation relation, const TestValue& value = {},
                       int arrayIndex = 0);
  /// The same with the relation given by its name ("GreaterOrEqual"); an unknown name fails.
  ConditionResult Test(std::string_view variable, std::string_view relation, const TestValue& value = {},
                       int arrayIndex = 0);

  /// A group named `name` (UTF-8; empty: the automatic name the editors give a group) that
  /// joins `parts` with `join`, in their order. Fails with the first failure among the parts.
  template <typename... Parts>
  static ConditionResult Group(std::string_view name, Join join, Parts&&... parts) {
    std::vector<ConditionResult> list;
    list.reserve(sizeof...(parts));
    (list.push_back(std::forward<Parts>(parts)), ...);
    return MakeGroup(name, join, std::move(list));
  }

 private:
  static ConditionResult MakeGroup(std::string_view name, Join join, std::vector<ConditionResult> parts);
  // Writes `value` into `block` through the row's Get, or says why it cannot.
  Result WriteValue(DVariable* variable, int arrayIndex, const SRelation& row, const TestValue& value, BYTE* block);

  DRubric& m_rubric;
  CRelationsArray* m_relations;
  std::unique_ptr<CWnd> m_parent;
  std::unique_ptr<CEdit> m_edit;
  std::unique_ptr<CComboBox> m_list;
};

}  // namespace orva
