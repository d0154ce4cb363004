// The filter compiler: each test's relation is known by its Test function, so a catalogue of
// the host's own that reuses the library's Tests compiles too; any other Test is left to Match.
#include "sql/FilterCompiler.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "dictionary/TestResolution.h"
#include "platform/AsciiCase.h"
#include "platform/Calendar.h"
#include "platform/Encoding.h"
#include "platform/GuidText.h"
#include "relations/FromTodayWindows.h"
#include "relations/ParamBlock.h"
#include "relations/Tests.h"
#include "sql/ColumnEncoding.h"

namespace orva::sql {

namespace {

// How a family of Tests reads its field and block.
enum class Form {
  kSigned,         // an integer of the family's width, the block read by `readInteger`
  kUnsigned64,     // stored as the same 64 bits read as signed
  kReal,           // IEEE comparisons; NaN is NULL in the column
  kDate,           // (year, month, day)
  kTime,           // (hour, minute, second, hundredths)
  kStampDate,      // the local date of a time stamp against a block date
  kStampQuarter,   // no range of stamps: left to Match
  kStampFromToday,
  kDateQuarter,
  kDateFromToday,
  kBool8,
  kBool,
  kChar,
  kGuid,
  kTextEqual,      // a to z folded; type 7 on its whole capacity
  kTextOrder,      // as _stricmp orders
  kTextStartsWith,
  kTextContains,
  kCStringEqual,   // case-sensitive
  kCStringStartsWith,
  kEvery,
  kNone,
};

enum class Op { kEqual, kDifferent, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

using IntegerReader = std::int64_t (*)(const BYTE*);

// One row of kTestForms. The reader is set for the integer families and null elsewhere; forms with
// a single relation carry kEqual.
struct STestForm {
  RelTestFunction test;
  Form form;
  Op op;
  IntegerReader readInteger;
};

template <typename T>
std::int64_t ReadInteger(const BYTE* block) {
  return std::int64_t(ReadBlock<T>(block));
}

#define ORVA_SIX_FORMS(Name, form, reader)                                            \
  {RelTest##Name##Equal, form, Op::kEqual, reader},                                   \
      {RelTest##Name##Different, form, Op::kDifferent, reader},                       \
      {RelTest##Name##Less, form, Op::kLess, reader},                                 \
      {RelTest##Name##LessOrEqual, form, Op::kLessOrEqual, reader},                   \
      {RelTest##Name##Greater, form, Op::kGreater, reader},                           \
      {RelTest##Name##GreaterOrEqual, form, Op::kGreaterOrEqual, reader}

const STestForm kTestForms[] = {
    ORVA_SIX_FORMS(Int8, Form::kSigned, ReadInteger<std::int8_t>),
    ORVA_SIX_FORMS(UInt8, Form::kSigned, ReadInteger<std::uint8_t>),
    ORVA_SIX_FORMS(Int16, Form::kSigned, ReadInteger<std::int16_t>),
    ORVA_SIX_FORMS(UInt16, Form::kSigned, ReadInteger<std::uint16_t>),
    ORVA_SIX_FORMS(Int32, Form::kSigned, ReadInteger<std::int32_t>),
    ORVA_SIX_FORMS(UInt32, Form::kSigned, ReadInteger<std::uint32_t>),
    ORVA_SIX_FORMS(Int64, Form::kSigned, ReadInteger<std::int64_t>),
    ORVA_SIX_FORMS(UInt64, Form::kUnsigned64, ReadInteger<std::int64_t>),
    ORVA_SIX_FORMS(Double, Form::kReal, nullptr),
    ORVA_SIX_FORMS(Float, Form::kReal, nullptr),
    ORVA_SIX_FORMS(Date, Form::kDate, nullptr),
    ORVA_SIX_FORMS(TimeStamp, Form::kStampDate, nullptr),
    ORVA_SIX_FORMS(Time, Form::kTime, nullptr),
    {RelTestDateQuarter, Form::kDateQuarter, Op::kEqual, nullptr},
    {RelTestDateFromToday, Form::kDateFromToday, Op::kEqual, nullptr},
    {RelTestTimeStampQuarter, Form::kStampQuarter, Op::kEqual, nullptr},
    {RelTestTimeStampFromToday, Form::kStampFromToday, Op::kEqual, nullptr},
    {RelTestTextEqual, Form::kTextEqual, Op::kEqual, nullptr},
    {RelTestTextDifferent, Form::kTextEqual, Op::kDifferent, nullptr},
    {RelTestTextLess, Form::kTextOrder, Op::kLess, nullptr},
    {RelTestTextLessOrEqual, Form::kTextOrder, Op::kLessOrEqual, nullptr},
    {RelTestTextGreater, Form::kTextOrder, Op::kGreater, nullptr},
    {RelTestTextGreaterOrEqual, Form::kTextOrder, Op::kGreaterOrEqual, nullptr},
    {RelTestTextStartsWith, Form::kTextStartsWith, Op::kEqual, nullptr},
    {RelTestTextContains, Form::kTextContains, Op::kEqual, nullptr},
    {RelTestCStringEqual, Form::kCStringEqual, Op::kEqual, nullptr},
    {RelTestCStringDifferent, Form::kCStringEqual, Op::kDifferent, nullptr},
    {RelTestCStringStartsWith, Form::kCStringStartsWith, Op::kEqual, nullptr},
    {RelTestBool8Equal, Form::kBool8, Op::kEqual, nullptr},
    {RelTestBool8Different, Form::kBool8, Op::kDifferent, nullptr},
    {RelTestBoolEqual, Form::kBool, Op::kEqual, nullptr},
    {RelTestBoolDifferent, Form::kBool, Op::kDifferent, nullptr},
    {RelTestCharEqual, Form::kChar, Op::kEqual, nullptr},
    {RelTestCharDifferent, Form::kChar, Op::kDifferent, nullptr},
    {RelTestGuidEqual, Form::kGuid, Op::kEqual, nullptr},
    {RelTestGuidDifferent, Form::kGuid, Op::kDifferent, nullptr},
    {RelTestEveryRecord, Form::kEvery, Op::kEqual, nullptr},
    {RelTestNoRecord, Form::kNone, Op::kEqual, nullptr},
};

#undef ORVA_SIX_FORMS

// Compares function addresses, so the Test function alone identifies a relation. Null means the
// Test is not in the table, and the caller then answers with Inexact.
const STestForm* FindForm(RelTestFunction test) {
  for (const STestForm& form : kTestForms)
    if (form.test == test) return &form;
  return nullptr;
}

constexpr const char* kTrue = "(1=1)";
constexpr const char* kFalse = "(1=0)";

const char* OperatorText(Op op) {
  switch (op) {
    case Op::kEqual: return " = ";
    case Op::kDifferent: return " <> ";
    case Op::kLess: return " < ";
    case Op::kLessOrEqual: return " <= ";
    case Op::kGreater: return " > ";
    case Op::kGreaterOrEqual: return " >= ";
  }
  return " = ";
}

// The first stamp whose local date is `date` or later. Every zone's offset lies within a day
// of UTC, so the stamps two days around the day's UTC midnight hold the answer; below and above
// them every local date is before or after `date`. The answer holds only where local dates never
// go back, so a window where the offset decreases (clocks put back) gives false.
bool LocalDayStart(const std::chrono::year_month_day& date, std::int64_t& start) {
  constexpr std::int64_t kSpan = 2 * 86400;
  constexpr std::int64_t kStep = 900;  // offsets change on quarter hours or coarser
  // sys_days counts days from 1970-01-01, so 1970-01-02 gives 86400 and a window from -86400 to
  // 259200.
  const std::int64_t midnight = std::int64_t(std::chrono::sys_days(date).time_since_epoch().count()) * 86400;
  std::int64_t low = midnight - kSpan, high = midnight + kSpan;
  std::chrono::seconds previousOffset{};
  for (std::int64_t stamp = low; stamp <= high; stamp += kStep) {
    const std::optional<SCivilTime> local = CivilTimeOf(stamp, StampZone::kLocal);
    // One decrease anywhere in the four days is enough to give up, even on a neighbouring day,
    // because the halving below needs local dates that never go back.
    if (!local || (stamp != low && local->utcOffset < previousOffset)) return false;
    previousOffset = local->utcOffset;
  }
  while (low < high) {  // the first stamp in [low, high] whose local date is not before `date`
    // Each round keeps the answer within [low, high]: a stamp before the date is dropped with
    // everything below it, any other stays a candidate. The middle is always below high, so the
    // range shrinks every time and the loop ends.
    const std::int64_t middle = low + (high - low) / 2;
    const std::optional<std::chrono::year_month_day> localDate = LocalDateOf(middle);
    if (!localDate) return false;
    if (*localDate < date) low = middle + 1;
    else high = middle;
  }
  start = low;
  return true;
}

std::string AnsiText(const BYTE* bytes, int length) {
  return std::string(reinterpret_cast<const char*>(bytes), std::size_t(length));
}

bool IsAscii(const std::string& text) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

// Turns one condition tree into one SQL expression and its parameter list. Condition walks the
// tree, Test resolves a leaf and Compare writes its clause, all of them adding to m_result as they
// go. A test that cannot be expressed becomes kTrue with the exact flag cleared, so the SQL lets
// more records through there and Match has to decide.
class CCompiler {
 public:
  CCompiler(DRubric& rubric, CRelationsArray& relations, const CColumnMapping& mapping, const SCompileOptions& options)
      : m_rubric(rubric), m_relations(relations), m_mapping(mapping), m_options(options) {}

  // The root has depth 1. The result is moved out, so an object serves for one call; CompileFilter
  // makes a new one each time.
  SCompiledFilter Compile(const CCondition& root) {
    m_result.where = Condition(root, 1);
    return std::move(m_result);
  }

 private:
  // Children joined by AND form a run, and the runs are joined by OR, so AND binds tighter: a, AND
  // b, OR c, AND d becomes (a AND b OR c AND d). The first child's conjunction is ignored, having
  // nothing before it. A group is never negated, which is what lets Inexact answer kTrue: under
  // AND and OR alone, a wider part can only widen the whole.
  std::string Condition(const CCondition& condition, int depth) {
    if (depth > kMaxConditionDepth) return kFalse;
    if (condition.m_type == CCondition::eTest) return Test(condition);
    // Without this, a group with no children would produce an empty pair of parentheses, which is
    // no SQL expression.
    if (condition.Children().empty()) return kTrue;
    std::string runs;
    std::string run;
    for (const CCondition& child : condition.Children()) {
      if (&child != condition.m_firstChild && child.m_conj != CCondition::eAnd) {
        runs += (runs.empty() ? "" : " OR ") + run;
        run.clear();
      }
      run += (run.empty() ? "" : " AND ") + Condition(child, depth + 1);
    }
    runs += (runs.empty() ? "" : " OR ") + run;
    return "(" + runs + ")";
  }

  std::string Test(const CCondition& test) {
    const SResolvedTest resolved = ResolveTest(test, &m_rubric, &m_relations);
    const SRelation* row = resolved.row;
    DVariable* variable = resolved.variable;
    if (!row) return kFalse;  // matches no record
    const STestForm* form = FindForm(row->test);
    if (!form) return Inexact();
    // Decided before the column is looked up: these two relations read no field and so work for an
    // element without a column.
    if (form->form == Form::kEvery) return kTrue;
    if (form->form == Form::kNone) return kFalse;
    const SColumn* column = variable ? m_mapping.Find(variable, test.m_arrayIndex) : nullptr;
    if (!column) return Inexact();
    return Compare(*form, *variable, QuoteIdentifier(column->name), test.m_param);
  }

  // Must be called before any parameter is added for the clause, or the list would hold a value
  // that no marker refers to. The flag is never set back, so one such test marks the whole filter.
  std::string Inexact() {
    m_result.exact = false;
    return kTrue;
  }

  template <typename T>
  std::string Parameter(T value, const char* castType) {
    // The value goes in before the marker is made, so the size of the list is already its number,
    // counted from 1. Naming T fixes which alternative of the variant is built.
    m_result.parameters.emplace_back(std::in_place_type<T>, std::move(value));
    return ParameterMarker(m_options.dialect, int(m_result.parameters.size()), castType);
  }
  std::string Integer(std::int64_t value) { return Parameter<std::int64_t>(value, "bigint"); }
  std::string Real(double value) { return Parameter<double>(value, "float8"); }
  // The same conversion that EncodeField applies to the column, so equal ANSI texts stay equal in
  // UTF-8.
  std::string Text(const std::string& ansi) { return Parameter<std::string>(AnsiToUtf8(ansi), "text"); }

  std::string Comparison(const std::string& column, Op op, const std::string& parameter) {
    return "(" + column + OperatorText(op) + parameter + ")";
  }

  std::string Compare(const STestForm& form, const DVariable& variable, const std::string& column, const BYTE* block) {
    const SqlDialect dialect = m_options.dialect;
    const bool equal = form.op == Op::kEqual;
    switch (form.form) {
      case Form::kSigned: return Comparison(column, form.op, Integer(form.readInteger(block)));
      case Form::kUnsigned64: return Unsigned64(column, form.op, ReadBlock<std::int64_t>(block));
      case Form::kReal: return RealComparison(variable, column, form.op, block);
      case Form::kDate: {
        // A part of 100 or more would spill into the digits of the next and give the number of
        // another date.
        if (block[0] >= 100 || block[1] >= 100) return Inexact();
        return Comparison(column, form.op, Integer(DateColumnNumber(block)));
      }
      case Form::kTime: {
        for (int i = 0; i < 4; ++i)
          if (block[i] >= 100) return Inexact();
        return Comparison(column, form.op, Integer(TimeColumnNumber(block)));
      }
      case Form::kStampDate: return StampComparison(column, form.op, block);
      case Form::kStampQuarter: return Inexact();
      case Form::kStampFromToday: return FromToday(column, ReadBlock<std::int32_t>(block), DateColumn::kTimeStamps);
      case Form::kDateQuarter:
        // The block's quarter counts from 0: January to March give 0, October to December 3. For
        // August, (8 - 1) / 3 is 2 in integer division.
        return "((" + DateColumnMonthSql(column) + " - 1) / 3 = " + Integer(ReadBlock<std::int32_t>(block)) + ")";
      case Form::kDateFromToday: return FromToday(column, ReadBlock<std::int32_t>(block), DateColumn::kDateNumbers);
      case Form::kBool8:
        // Any nonzero byte is true, so the column is compared with 0 and not with the block: a
        // stored 255 equals a block of 1. Being equal to true and being different from false ask
        // the same and share the first text.
        return "(" + column + ((block[0] != 0) == equal ? " <> 0)" : " = 0)");
      case Form::kBool: {
        const std::uint32_t position = ReadBlock<std::uint32_t>(block);
        // A field matches by the number or by its digit character: position 1 accepts 1 and 49,
        // the code of '1'. Separate statements fix the order of the two parameters.
        const std::string first = Integer(position);
        const std::string second = Integer(std::uint32_t(position + '0'));
        return equal ? "(" + column + " = " + first + " OR " + column + " = " + second + ")"
                     : "(" + column + " <> " + first + " AND " + column + " <> " + second + ")";
      }
      case Form::kChar: return Comparison(column, form.op, Integer(block[0]));
      case Form::kGuid: {
        GUID guid;
        std::memcpy(&guid, block, sizeof guid);
        // EncodeField writes the column through GuidToText too, so both sides share one spelling
        // and text equality is GUID equality.
        return Comparison(column, form.op, Text(GuidToText(guid).GetString()));
      }
      case Form::kTextEqual: {
        std::string text = BlockTextOf(block);
        // A fixed text holds no more than its capacity, so the block is cut to it: with capacity
        // 5, ABCDEFG is compared as ABCDE. For the other text types a longer block stays whole.
        if (variable.GetType() == eTypeFixedText && int(text.size()) > variable.GetCapacity())
          text.resize(std::size_t(variable.GetCapacity()));
        return "(" + FoldUpper(dialect, column) + OperatorText(form.op) + Text(UpperAsciiText(text)) +
               ByteCollation(dialect) + ")";
      }
      case Form::kTextOrder: {
        const std::string text = BlockTextOf(block);
        // Windows-1252 and UTF-8 order their non-ASCII characters differently, but both put
        // them after every ASCII character: against an ASCII text the orders agree.
        if (!IsAscii(text)) return Inexact();
        // Folded to lower case, unlike the other text forms, because the case chosen decides where
        // the characters between Z and a fall: the underscore (95) sorts before a (97) but after A
        // (65).
        return "(" + FoldLower(dialect, column) + ByteCollation(dialect) + OperatorText(form.op) +
               Text(LowerAsciiText(text)) + ")";
      }
      case Form::kTextStartsWith: {
        const std::string text = BlockTextOf(block);
        if (text.empty()) return kTrue;
        // A prefix longer than the field can match nothing. Returning before Text is called leaves
        // no parameter without a marker.
        if (int(text.size()) > variable.GetCapacity()) return kFalse;
        // substr counts characters while size() counts ANSI bytes; the two agree where the code
        // page has one byte per character. A column shorter than the prefix yields its whole text,
        // which then differs.
        return "(substr(" + FoldUpper(dialect, column) + ", 1, " + std::to_string(text.size()) +
               ")" + ByteCollation(dialect) + " = " + Text(UpperAsciiText(text)) + ")";
      }
      case Form::kTextContains: {
        std::string text = BlockTextOf(block);
        if (int(text.size()) > variable.GetCapacity()) text.resize(std::size_t(std::max(variable.GetCapacity(), 0)));
        if (text.empty()) return kTrue;
        // Both functions take the searched text first and the sought part second, and return a
        // position counted from 1, or 0 when it is absent.
        const char* find = dialect == SqlDialect::kSqlite ? "instr(" : "strpos(";
        return "(" + std::string(find) + FoldUpper(dialect, column) + ", " + Text(UpperAsciiText(text)) +
               ") > 0)";
      }
      case Form::kCStringEqual:
        // Neither side is folded here, which is what keeps the comparison case-sensitive.
        return "(" + column + OperatorText(form.op) + Text(BlockTextOf(block)) + ByteCollation(dialect) + ")";
      case Form::kCStringStartsWith: {
        const std::string text = BlockTextOf(block);
        if (text.empty()) return kTrue;
        return "(substr(" + column + ", 1, " + std::to_string(text.size()) + ")" + ByteCollation(dialect) +
               " = " + Text(text) + ")";
      }
      case Form::kEvery: return kTrue;
      case Form::kNone: return kFalse;
    }
    return Inexact();
  }

  static std::string BlockTextOf(const BYTE* block) { return AnsiText(block, BlockTextLength(block)); }

  // Unsigned order of values stored as signed: a negative stored value is above every
  // non-negative one.
  std::string Unsigned64(const std::string& column, Op op, std::int64_t stored) {
    // Equality needs no care about order: equal bits are equal numbers.
    if (op == Op::kEqual || op == Op::kDifferent) return Comparison(column, op, Integer(stored));
    // Only the less side is written out, and greater is its negation. Less and its opposite,
    // greater or equal, need the strict bound; the other two need the inclusive one.
    const bool strict = op == Op::kLess || op == Op::kGreaterOrEqual;
    const std::string below = "(" + column + (strict ? " < " : " <= ") + Integer(stored) + ")";
    // With a block of 5, less means 0 <= column < 5. With a block stored as -1, the largest
    // unsigned value, it means every non-negative column and every one below -1.
    const std::string lessSide = stored >= 0 ? "(" + column + " >= 0 AND " + below + ")"
                                             : "(" + column + " >= 0 OR " + below + ")";
    return op == Op::kLess || op == Op::kLessOrEqual ? lessSide : "(NOT " + lessSide + ")";
  }

  std::string RealComparison(const DVariable& variable, const std::string& column, Op op, const BYTE* block) {
    // The variable's type decides the width of the block. A float is widened to double just as in
    // EncodeField, so 0.1f carries the same rounding on both sides and still compares equal.
    const double value = variable.GetType() == eTypeFloat ? double(ReadBlock<float>(block)) : ReadBlock<double>(block);
    // In IEEE arithmetic NaN is different from everything and every other comparison with it is
    // false, so the answer needs no column and no parameter.
    if (std::isnan(value)) return op == Op::kDifferent ? kTrue : kFalse;
    const std::string parameter = Real(value);
    // A NULL column stands for NaN, which differs from every number, but in SQL a comparison with
    // NULL is not true; hence the extra test. With the other operators that same rule drops the
    // record, as NaN requires.
    if (op == Op::kDifferent) return "(" + column + " IS NULL OR " + column + " <> " + parameter + ")";
    return Comparison(column, op, parameter);
  }

  // A time stamp is tested by its local date. Bounds are the first stamps of local days; a
  // test whose bound cannot be found is left to Match.
  std::string StampComparison(const std::string& column, Op op, const BYTE* block) {
    using namespace std::chrono;
    const std::optional<year_month_day> date = ChronoDate(ReadBlock<std::uint16_t>(block + 2), block[1], block[0]);
    // The end is the start of the next calendar day, not start + 86400, since a day on which the
    // clocks go forward is shorter. Both bounds are found before any parameter is added.
    std::int64_t start = 0, end = 0;
    if (!date || !LocalDayStart(*date, start) || !LocalDayStart(year_month_day(sys_days(*date) + days(1)), end))
      return Inexact();
    // The day is the half-open range [start, end), so less or equal means below the end and
    // greater means from the end on. In UTC, 1970-01-02 has start 86400 and end 172800.
    switch (op) {
      case Op::kEqual: return "(" + column + " >= " + Integer(start) + " AND " + column + " < " + Integer(end) + ")";
      case Op::kDifferent: return "(" + column + " < " + Integer(start) + " OR " + column + " >= " + Integer(end) + ")";
      case Op::kLess: return "(" + column + " < " + Integer(start) + ")";
      case Op::kLessOrEqual: return "(" + column + " < " + Integer(end) + ")";
      case Op::kGreater: return "(" + column + " >= " + Integer(end) + ")";
      case Op::kGreaterOrEqual: return "(" + column + " >= " + Integer(start) + ")";
    }
    return Inexact();
  }

  // "Date de": today itself, or the dates inside or outside a window around today. Dates are
  // compared as their numbers, time stamps through the first stamps of the local days.
  enum class DateColumn { kDateNumbers, kTimeStamps };
  // Choice 0 is today alone. The others go in pairs, odd for inside and even for outside: 1 and 2
  // share window 0, 3 and 4 window 1. A choice out of range matches no record.
  std::string FromToday(const std::string& column, std::int32_t choice, DateColumn holds) {
    using namespace std::chrono;
    if (choice < 0 || choice >= kFromTodayChoices) return kFalse;
    const year_month_day today = m_options.today;
    year_month_day low = today, high = today;
    if (choice > 0) {
      const SFromTodayWindow& window = kFromTodayWindows[(choice - 1) / 2];
      // A window is either a number of days on each side or, when steps is not 0, that many shifts
      // of stepMonths months, each applied to the result of the one before.
      if (window.steps == 0) {
        low = year_month_day(sys_days(today) - days(window.days));
        high = year_month_day(sys_days(today) + days(window.days));
      }
      for (int step = 0; step < window.steps; ++step) {
        low = orva::ShiftMonths(low, -window.stepMonths);
        high = orva::ShiftMonths(high, window.stepMonths);
      }
    }
    const bool inside = choice == 0 || choice % 2 == 1;
    std::string first, afterLast;
    if (holds == DateColumn::kTimeStamps) {
      std::int64_t start = 0, end = 0;
      if (!LocalDayStart(low, start) || !LocalDayStart(year_month_day(sys_days(high) + days(1)), end)) return Inexact();
      first = Integer(start);
      afterLast = Integer(end);
    } else {
      first = Integer(DateColumnNumber(low));
      // The bound is the day after the last one, found in the calendar: for 31 December 2026 it is
      // 20270101. Dates thus take the same half-open form as stamps.
      afterLast = Integer(DateColumnNumber(year_month_day(sys_days(high) + days(1))));
    }
    if (inside) return "(" + column + " >= " + first + " AND " + column + " < " + afterLast + ")";
    // The empty date, stored as 0, lies below the lower bound and so counts as outside.
    return "(" + column + " < " + first + " OR " + column + " >= " + afterLast + ")";
  }

  // The compiler holds only references to the caller's objects, which is enough because it lives
  // within one CompileFilter call.
  DRubric& m_rubric;
  CRelationsArray& m_relations;
  const CColumnMapping& m_mapping;
  const SCompileOptions& m_options;
  SCompiledFilter m_result;
};

}  // namespace

SCompiledFilter CompileFilter(const CCondition& root, DRubric& rubric, CRelationsArray& relations,
                              const CColumnMapping& mapping, const SCompileOptions& options) {
  return CCompiler(rubric, relations, mapping, options).Compile(root);
}

}  // namespace orva::sql
