// Tests and groups made in code: the relation named by meaning is found among the catalogue's
// rows of the variable's type, and the value is checked strictly (the editors' readings accept
// any text) before it goes through the row's Init and Get on a hidden parameter control.
#include "relations/FilterBuilder.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "dictionary/AutomaticName.h"
#include "dictionary/ValueTypeInfo.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Encoding.h"
#include "platform/GuidText.h"
#include "platform/RegionalSettings.h"
#include "platform/Window.h"
#include "relations/Catalogue.h"
#include "relations/DateTimeText.h"
#include "relations/NumberText.h"
#include "relations/RelationFunctions.h"

namespace orva {

namespace {

// A relation and the name ids of the catalogue rows that test it, one per value family.
struct RelationRow {
  Relation relation;
  const char* name;
  std::initializer_list<LONG> nameIds;
};

// ParseRelation accepts exactly these names, and messages list them in this order. The first row
// is also what RowOf falls back on, so it must stay EveryRecord unless that fallback is to change.
const RelationRow kRelations[] = {
    {Relation::kEveryRecord, "EveryRecord", {IDS_REL_ALL}},
    {Relation::kNoRecord, "NoRecord", {IDS_REL_NONE}},
    {Relation::kEqual, "Equal", {IDS_REL_EQUAL, IDS_REL_IS}},
    {Relation::kDifferent, "Different", {IDS_REL_DIFFERENT, IDS_REL_IS_NOT}},
    {Relation::kLess, "Less", {IDS_REL_LESS, IDS_REL_BEFORE}},
    {Relation::kLessOrEqual, "LessOrEqual", {IDS_REL_LESS_OR_EQUAL, IDS_REL_UNTIL_DATE, IDS_REL_UNTIL_TIME}},
    {Relation::kGreater, "Greater", {IDS_REL_GREATER, IDS_REL_AFTER}},
    {Relation::kGreaterOrEqual, "GreaterOrEqual", {IDS_REL_GREATER_OR_EQUAL, IDS_REL_FROM}},
    {Relation::kStartsWith, "StartsWith", {IDS_REL_STARTS_WITH}},
    {Relation::kContains, "Contains", {IDS_REL_CONTAINS}},
    {Relation::kInQuarter, "InQuarter", {IDS_REL_IN_QUARTER}},
    {Relation::kFromToday, "FromToday", {IDS_REL_FROM_TODAY}},
};

const RelationRow& RowOf(Relation relation) {
  for (const RelationRow& row : kRelations)
    if (row.relation == relation) return row;
  return kRelations[0];
}

// One relation can have several wordings in the catalogue: kLess matches a row named "less" as
// well as one named "before". A new wording has to be added to nameIds, or its rows are not found.
bool Tests(const RelationRow& relation, const SRelation& row) {
  return std::find(relation.nameIds.begin(), relation.nameIds.end(), row.nameId) != relation.nameIds.end();
}

// The limits of an integer type's values, and of a fixed-point type's scaled count.
struct NumberLimits {
  LONG type;
  // The minimum is signed and the maximum unsigned, so that one table can hold both the lowest
  // 64-bit signed value and the highest 64-bit unsigned one.
  long long min;
  unsigned long long max;
  int decimals;  // for the real kinds: fraction digits kept exactly; -1 for double and float
};

// For fixed-point types the limits apply to the scaled count: eTypeDecimal32 keeps 3 decimals, so
// its largest value is 2147483.647. The zero limits of double and float are not read, as the -1
// sends them down the branch for real numbers.
const NumberLimits kNumberLimits[] = {
    {eTypeInt8, -128, 127, 0},
    {eTypeUInt8, 0, 255, 0},
    {eTypeInt16, -32768, 32767, 0},
    {eTypeUInt16, 0, 65535, 0},
    {eTypeInt32, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0},
    {eTypeInt32b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0},
    {eTypeUInt32, 0, std::numeric_limits<unsigned>::max(), 0},
    {eTypeInt64, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), 0},
    {eTypeUInt64, 0, std::numeric_limits<unsigned long long>::max(), 0},
    {eTypeDecimal32, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 3},
    {eTypeDecimal64, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), 7},
    {eTypeCurrency, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), 4},
    {eTypeDouble, 0, 0, -1},
    {eTypeFloat, 0, 0, -1},
};

// Null means that the type is not a number; WriteValue relies on this to refuse an integer, a real
// or a Decimal for such a type.
const NumberLimits* LimitsOf(LONG type) {
  for (const NumberLimits& limits : kNumberLimits)
    if (limits.type == type) return &limits;
  return nullptr;
}

std::string TypeName(LONG type) {
  if (type == eTypeListFormat) return "list";
  const ValueTypeInfo* info = FindValueType(int(type));
  return info ? info->name : "code " + std::to_string(type);
}

// A number as a person types it: blanks (and `thousands` when given) between digits dropped,
// an optional sign, digits, at most one "." or "," and digits, an exponent when allowed.
struct NumberText {
  bool negative = false;
  std::string integer;
  std::string fraction;
  std::string exponent;
};

// `number` must come in freshly made, because digits are appended to its strings; after false it
// may be partly filled. "-1 234,50" gives negative, "1234" and "50".
bool SplitNumber(std::string_view text, std::string_view thousands, bool exponentAllowed, NumberText& number) {
  std::string compact;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The text is expected in the ANSI code page, where '\xA0' is the no-break space that some
    // regional settings put between thousands.
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\xA0') continue;
    // The thousands separator is dropped before a decimal mark is looked for: when it is ".",
    // "1.234,5" becomes "1234,5". A blank separator needs no step here, since the test above
    // already removed it.
    if (!thousands.empty() && thousands != " " && text.substr(i, thousands.size()) == thousands) {
      // One less than the separator's length, because the loop adds the last step itself.
      i += thousands.size() - 1;
      continue;
    }
    compact += text[i];
  }
  std::size_t at = 0;
  if (at < compact.size() && (compact[at] == '-' || compact[at] == '+')) number.negative = compact[at++] == '-';
  auto digits = [&](std::string& into) {
    while (at < compact.size() && compact[at] >= '0' && compact[at] <= '9') into += compact[at++];
  };
  digits(number.integer);
  if (at < compact.size() && (compact[at] == '.' || compact[at] == ',')) {
    ++at;
    digits(number.fraction);
  }
  // One side of the decimal mark may be empty, so ".5" and "5." pass, while "." or a lone sign
  // does not.
  if (number.integer.empty() && number.fraction.empty()) return false;
  if (exponentAllowed && at < compact.size() && (compact[at] == 'e' || compact[at] == 'E')) {
    number.exponent += compact[at++];
    if (at < compact.size() && (compact[at] == '-' || compact[at] == '+')) number.exponent += compact[at++];
    const std::size_t start = number.exponent.size();
    digits(number.exponent);
    // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
    if (number.exponent.size() == start) return false;
  }
  // Whatever has not been consumed, such as a letter or a second decimal mark in "1.2.3", makes
  // the text no number.
  return at == compact.size();
}

// The digits as a magnitude within `limits`, the sign counted: false when beyond them.
bool FitsLimits(const std::string& digits, bool negative, const NumberLimits& limits) {
  unsigned long long magnitude = 0;
  // Leading zeros are skipped. For a text of zeros alone the search gives npos, which std::min
  // turns into the length; the view is then empty and the magnitude stays 0.
  const std::string_view significant = std::string_view(digits).substr(
      std::min(digits.find_first_not_of('0'), digits.size()));
  if (!significant.empty()) {
    const auto [end, error] =
        std::from_chars(significant.data(), significant.data() + significant.size(), magnitude);
    // from_chars reports an error when the digits exceed 64 bits, so a long number is refused and
    // does not wrap.
    if (error != std::errc() || end != significant.data() + significant.size()) return false;
  }
  if (!negative) return magnitude <= limits.max;
  // The unsigned subtraction gives the size of the minimum without signed overflow: -128 gives
  // 128, and the lowest 64-bit value gives 9223372036854775808. A minimum of 0 lets only a
  // negative zero through.
  return magnitude <= 0ULL - static_cast<unsigned long long>(limits.min);
}

// Why `ansi` (shown as `text`) is refused for a number of `limits.type`, or empty when it reads.
std::string CheckNumberText(const std::string& text, std::string_view ansi, const NumberLimits& limits,
                            const RegionalSettings& settings) {
  const bool real = limits.decimals < 0;
  NumberText number;
  const std::string typeName = TypeName(limits.type);
  // Only real types drop the regional thousands separator. For the others "," is a decimal mark,
  // so "1,234" for an integer type counts as three decimals and is refused below.
  if (!SplitNumber(ansi, real ? settings.thousandsSeparator.str() : "", real, number))
    return "\"" + text + "\" does not read as a number of type " + typeName;
  if (real) {
    // The number is rebuilt with a "." and with a digit on both sides of it, whatever was typed:
    // ",5e3" becomes "0.50e3" and "5" becomes "5.0".
    const std::string plain = (number.negative ? "-" : "") + (number.integer.empty() ? "0" : number.integer) + "." +
                              number.fraction + "0" + number.exponent;
    // strtod sets errno on a range error but does not clear it on success, so an earlier error
    // would otherwise be taken for this one.
    errno = 0;
    const double value = std::strtod(plain.c_str(), nullptr);
    const double largest = limits.type == eTypeFloat ? double(FLT_MAX) : DBL_MAX;
    // ERANGE is reported for values too large and may be for values too small; the comparison with
    // 1 refuses just the large ones. So 1e400 is refused and 1e-400 passes as nearly zero, while
    // 1e39 passes for a double but not for a float.
    if ((errno == ERANGE && std::fabs(value) > 1) || std::fabs(value) > largest)
      return "\"" + text + "\" is beyond the values of type " + typeName;
    return {};
  }
  // Decimals are counted as typed, trailing zeros included: "1.5000" is refused for a type that
  // keeps 3. This test must come before the padding below, whose subtraction would wrap if there
  // were more decimals than the type keeps.
  if (int(number.fraction.size()) > limits.decimals)
    return "\"" + text + "\" has more decimals than type " + typeName + " keeps (" + std::to_string(limits.decimals) +
           ")";
  std::string digits = number.integer + number.fraction;
  // Zeros fill the missing decimals, so the digits become the scaled count: "12.5" with 3 decimals
  // gives "12500" thousandths.
  digits.append(std::size_t(limits.decimals) - number.fraction.size(), '0');
  if (limits.type == eTypeUInt8 || limits.type == eTypeUInt16 || limits.type == eTypeUInt32 ||
      limits.type == eTypeUInt64) {
    // "-0" passes, as its digits are all zero. FitsLimits would refuse other negative values too,
    // but with a message about the range and not the sign.
    if (number.negative && digits.find_first_not_of('0') != std::string::npos)
      return "\"" + text + "\" is negative; type " + typeName + " holds no sign";
  }
  if (!FitsLimits(digits, number.negative, limits))
    return "\"" + text + "\" is beyond the values of type " + typeName;
  return {};
}

// `from` sets the lowest digit that counts: '0' looks for any digit, '1' for a digit other than
// zero.
bool HasDigit(std::string_view text, char from) {
  return std::any_of(text.begin(), text.end(), [from](char c) { return c >= from && c <= '9'; });
}

// The lines of the drop-down list, for a message: "Vrai", "Faux".
std::string ListLines(const CComboBox& list) {
  std::string lines;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString line;
    list.GetLBText(i, line);
    // List lines are ANSI, while messages are built in UTF-8, so each line is converted.
    lines += (i ? ", \"" : "\"") + AnsiToUtf8(line.str()) + "\"";
  }
  return lines.empty() ? "none" : lines;
}

LRESULT HiddenParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

constexpr const char* kHiddenParentClass = "OrvaFilterBuilder";

}  // namespace

const char* RelationName(Relation relation) { return RowOf(relation).name; }

// The name must match exactly, case included. `relation` is left as it was when the name is
// unknown.
bool ParseRelation(std::string_view name, Relation& relation) {
  for (const RelationRow& row : kRelations)
    if (name == row.name) {
      relation = row.relation;
      return true;
    }
  return false;
}

FilterBuilder::FilterBuilder(DRubric& rubric, CRelationsArray* relations)
    : m_rubric(rubric),
      m_relations(relations),
      m_parent(std::make_unique<CWnd>()),
      m_edit(std::make_unique<CEdit>()),
      m_list(std::make_unique<CComboBox>()) {
  RegisterWindowClass(kHiddenParentClass, HiddenParentProcedure);
  // The parent comes first because both controls are created inside it. It lacks WS_VISIBLE, so
  // neither it nor its children appear on screen.
  m_parent->CreateEx(0, kHiddenParentClass, "", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0);
  m_edit->Create(ES_AUTOHSCROLL, RECT{0, 0, 200, 20}, m_parent.get(), 1);
  m_list->Create(CBS_DROPDOWNLIST, RECT{0, 30, 200, 200}, m_parent.get(), 2);
}

FilterBuilder::~FilterBuilder() {
  // The controls go before their parent, since destroying a parent window destroys its child
  // windows as well.
  m_list->DestroyWindow();
  m_edit->DestroyWindow();
  m_parent->DestroyWindow();
}

ConditionResult FilterBuilder::Test(std::string_view variable, std::string_view relation, const TestValue& value,
                                    int arrayIndex) {
  // This overload only turns the name into a Relation and hands over to the one below; an unknown
  // name is answered with the full list of names.
  Relation parsed{};
  if (ParseRelation(relation, parsed)) return Test(variable, parsed, value, arrayIndex);
  std::string known;
  for (const RelationRow& row : kRelations) known += (known.empty() ? "" : ", ") + std::string(row.name);
  return FailureAs<ConditionResult>({false, "unknown relation \"" + std::string(relation) + "\" (the relations: " +
                                                known + ")"});
}

ConditionResult FilterBuilder::Test(std::string_view variableName, Relation relation, const TestValue& value,
                                    int arrayIndex) {
  auto fail = [](std::string what) { return FailureAs<ConditionResult>({false, std::move(what)}); };
  if (!m_relations) return fail("the relation catalogue is not built (InitORVAFilters has not run)");
  const CString ddfName(Utf8ToAnsi(variableName));
  DVariable* variable = nullptr;
  const std::string quoted = "variable \"" + std::string(variableName) + "\"";
  // An empty name asks for a test without a variable: `variable` stays null, arrayIndex is not
  // checked, and the type comes from RelationTypeOf(nullptr).
  if (!variableName.empty()) {
    variable = m_rubric.FindVariable(ddfName);
    if (!variable)
      return fail("unknown " + quoted + " in rubric \"" + AnsiToUtf8(m_rubric.GetDDFName().str()) + "\"");
    if (arrayIndex < 0 || arrayIndex >= int(variable->GetElementCount()))
      return fail(quoted + " has no element " + std::to_string(arrayIndex) + " (it has " +
                  std::to_string(variable->GetElementCount()) + ")");
  }
  const LONG type = CRelationsArray::RelationTypeOf(variable);
  const RelationRow& wanted = RowOf(relation);
  int found = -1;
  std::string defined;
  // All relations are gone through, not just the wanted one, so that a refusal can list those the
  // type does offer. Among several matching rows, the first in catalogue order is used.
  for (const RelationRow& candidate : kRelations) {
    bool offered = false;
    for (int i = 0; i < m_relations->GetSize(); ++i) {
      const SRelation& row = (*m_relations)[i];
      if (row.type != type || !m_relations->IsValidRelation(i) || !Tests(candidate, row)) continue;
      offered = true;
      if (candidate.relation == relation && found < 0) found = i;
    }
    if (offered) defined += (defined.empty() ? "" : ", ") + std::string(candidate.name);
  }
  if (found < 0) {
    const std::string subject = variable ? quoted + " of type " + TypeName(type) : "a test without a variable";
    return fail("relation " + std::string(wanted.name) + " is not defined for " + subject + " (its relations: " +
                (defined.empty() ? "none" : defined) + ")");
  }

  auto test = std::make_unique<CCondition>();
  const SRelation& row = (*m_relations)[found];
  // The value is written straight into the new condition's m_param. When that fails, the
  // unfinished condition is dropped with `test` and only the message goes back.
  if (Result written = WriteValue(variable, arrayIndex, row, value, test->m_param); !written)
    return fail((variable ? quoted + ": " : std::string()) + written.message);
  test->SetVariable(variable ? variable->GetDDFName() : CString());
  test->m_arrayIndex = arrayIndex;
  // The condition refers to its relation by index in the catalogue, so the index keeps its meaning
  // only while the catalogue's rows stay in the same order.
  test->m_relation = WORD(found);
  // The name is composed last because it is made from m_param, which WriteValue has filled by now.
  test->SetName(ComposeAutomaticName(variable, arrayIndex, &row, test->m_param), 1);
  ConditionResult made;
  made.condition = std::move(test);
  return made;
}

// The block is touched only by the row's Get function, so a refusal before that call leaves it
// unchanged. A relation without a parameter succeeds without writing anything.
Result FilterBuilder::WriteValue(DVariable* variable, int arrayIndex, const SRelation& row, const TestValue& value,
                                 BYTE* block) {
  const TestValue::Value& held = value.Get();
  const RegionalSettings& settings = GetRegionalSettings();
  auto refuse = [](std::string what) { return Result{false, std::move(what)}; };
  const std::string* text = std::get_if<std::string>(&held);

  // A value given to a relation that takes none is refused and not silently dropped.
  if (row.kind == eParamNone) {
    if (!std::holds_alternative<std::monostate>(held)) return refuse("the relation takes no value");
    return {};
  }
  if (row.kind == eParamList) {
    // The same list control serves each call, so lines left by an earlier test must go before Init
    // fills it for this row.
    m_list->ResetContent();
    if (row.init) row.init(&m_rubric, variable, arrayIndex, m_list.get(), nullptr, gListFormat, row.userValue);
    int line = -1;
    if (const bool* truth = std::get_if<bool>(&held); truth && row.init == RelBoolListInit)
      line = *truth ? 1 : 0;
    else if (const ListPosition* position = std::get_if<ListPosition>(&held))
      line = position->position;
    else if (text)
      line = m_list->FindStringExact(-1, CString(Utf8ToAnsi(*text)));
    else
      return refuse("the relation takes a line of its list (a ListPosition or one of " + ListLines(*m_list) + ")");
    // FindStringExact gives -1 when no line matches, so an unknown text and a position out of
    // range are both caught here.
    if (line < 0 || line >= m_list->GetCount())
      return refuse((text ? "\"" + *text + "\" is" : "line " + std::to_string(line) + " is") +
                    " not a line of the list (" + ListLines(*m_list) + ")");
    // Get receives only the control, so the line has to be selected before it is called.
    m_list->SetCurSel(line);
    if (!row.get || !row.get(m_list.get(), block, variable, row.userValue))
      return refuse("line " + std::to_string(line) + " of the list carries no value");
    return {};
  }

  // The edit-box kinds: the value as the text a person would type.
  std::string typed;
  const NumberLimits* limits = LimitsOf(row.type);
  if (text) {
    typed = *text;
  } else if (const long long* integer = std::get_if<long long>(&held); integer && limits) {
    // An integer serves all number types and counts whole units: 5 for eTypeDecimal32 is typed as
    // "5" and means 5.000, not 5 thousandths.
    typed = std::to_string(*integer);
  } else if (const double* real = std::get_if<double>(&held); real && limits && limits->decimals < 0) {
    // Infinity and NaN have no text that SplitNumber could read, so they are refused before one is
    // made.
    if (!std::isfinite(*real)) return refuse("the value is not a finite number");
    typed = RealEditText(*real).str();
  } else if (const Decimal* decimal = std::get_if<Decimal>(&held); decimal && limits && limits->decimals >= 0) {
    NumberText number;
    // SplitNumber also takes a comma as the decimal mark, so the comma is refused separately: a
    // Decimal is written with "." whatever the regional settings are.
    if (!SplitNumber(decimal->text, "", false, number) || decimal->text.find(',') != std::string::npos)
      return refuse("Decimal \"" + decimal->text + "\" is not digits with at most one \".\"");
    typed = decimal->text;
  } else if (const Date* date = std::get_if<Date>(&held); date && row.kind == eParamDate) {
    // Clamping comes before the narrowing casts, which would otherwise wrap: month 257 would
    // become 1, a valid month, whereas 255 is refused by the reading below.
    const DateValue written{BYTE(std::clamp(date->day, 0, 255)), BYTE(std::clamp(date->month, 0, 255)),
                            WORD(std::clamp(date->year, 0, 65535))};
    typed = DateText(written, settings).str();
    // The date is written in the user's pattern and must read back unchanged, so 31 February
    // fails. The empty date needs its own test, because it writes an empty text that reads back as
    // equal.
    if (written.IsEmpty() || !(ReadDateText(typed.c_str(), settings) == written))
      return refuse("the date " + std::to_string(date->year) + "-" + std::to_string(date->month) + "-" +
                    std::to_string(date->day) + " is not in the calendar");
  } else if (const Time* time = std::get_if<Time>(&held); time && row.kind == eParamTime) {
    // The ranges are checked on the full integers, before the casts to BYTE below could wrap a
    // value such as 256 to 0.
    if (time->hour < 0 || time->hour > 23 || time->minute < 0 || time->minute > 59 || time->second < 0 ||
        time->second > 59 || time->hundredths < 0 || time->hundredths > 99)
      return refuse("the time " + std::to_string(time->hour) + ":" + std::to_string(time->minute) + ":" +
                    std::to_string(time->second) + "." + std::to_string(time->hundredths) + " is not a time of day");
    typed = TimeText(TimeValue{BYTE(time->hundredths), BYTE(time->second), BYTE(time->minute), BYTE(time->hour)},
                     settings)
                .str();
  } else {
    const char* wanted = limits ? (limits->decimals > 0 ? "text, an integer or a Decimal"
                                   : limits->decimals < 0 ? "text, an integer or a real number"
                                                          : "text or an integer")
                         : row.kind == eParamDate ? "text or a Date"
                         : row.kind == eParamTime ? "text or a Time"
                                                  : "text";
    return refuse("type " + TypeName(row.type) + " takes " + wanted);
  }

  // The controls and readers get the ANSI text, while messages go on quoting the UTF-8 one.
  const CString ansi(Utf8ToAnsi(typed));
  switch (row.kind) {
    case eParamInteger:
    case eParamReal:
      if (!limits) return refuse("type " + TypeName(row.type) + " has no number reading");
      if (std::string why = CheckNumberText(typed, ansi.str(), *limits, settings); !why.empty()) return refuse(why);
      break;
    case eParamDate:
      // ReadDateText gives the empty date for a text it cannot read, and no calendar date equals
      // it, so this one test is enough.
      if (ReadDateText(ansi, settings).IsEmpty())
        return refuse("\"" + typed + "\" does not read as a date in the pattern " +
                      AnsiToUtf8(settings.shortDatePattern.str()));
      break;
    case eParamTime:
      if (!HasDigit(typed, '0') || (ReadTimeText(ansi, settings).IsZero() && HasDigit(typed, '1')))
        return refuse("\"" + typed + "\" does not read as a time in the pattern " +
                      AnsiToUtf8(settings.timePattern.str()));
      break;
    case eParamText:
    case eParamEditCombo:  // a host's editable list: its text, as typed over the suggestions
      if (row.type == eTypeGuid) {
        GUID guid;
        // The braces are optional for the caller; they are added here when the text does not start
        // with one.
        const CString braced = !ansi.IsEmpty() && ansi[0] == '{' ? ansi : "{" + ansi + "}";
        if (!TextToGuid(braced, guid)) return refuse("\"" + typed + "\" does not read as a GUID");
      }
      break;
    default:
      return refuse("the relation's parameter control (kind " + std::to_string(row.kind) + ") takes no value");
  }
  // The edit box is reused as well: a limit of 0 lifts the one an earlier row's Init may have set,
  // before this row's Init sets its own.
  m_edit->SetLimitText(0);
  if (row.init) row.init(&m_rubric, variable, arrayIndex, m_edit.get(), nullptr, gListFormat, row.userValue);
  // The length has to be compared here because an edit control's limit holds for typing and not
  // for SetWindowText. It is counted on the ANSI text, so an accented letter that takes two bytes
  // in UTF-8 can count as one.
  if ((row.kind == eParamText || row.kind == eParamEditCombo) && ansi.GetLength() > int(m_edit->GetLimitText()))
    return refuse("\"" + typed + "\" is longer than the " + std::to_string(m_edit->GetLimitText()) +
                  " characters the field holds");
  m_edit->SetWindowText(ansi);
  // The value goes through the same Get function as a typed one, so the block receives the row's
  // own layout.
  if (!row.get || !row.get(m_edit.get(), block, variable, row.userValue))
    return refuse("\"" + typed + "\" does not read as the relation's value");
  return {};
}

ConditionResult FilterBuilder::MakeGroup(std::string_view name, Join join, std::vector<ConditionResult> parts) {
  // The first failed part becomes the result, with its message unchanged, before any group is
  // made; the other parts are released with the vector. An empty vector gives a group without
  // members.
  for (ConditionResult& part : parts)
    if (!part) return std::move(part);
  auto group = std::make_unique<CCondition>();
  group->SetType(CCondition::eGroup);
  // The second argument of SetName is 1 for a name made by the code, as in Test, and 0 for one the
  // caller chose.
  if (name.empty())
    group->SetName(CCondition::DefaultConjString(), 1);
  else
    group->SetName(CString(Utf8ToAnsi(name)), 0);
  for (ConditionResult& part : parts) {
    // Each part carries the group's join, the first one included, so a group never mixes "and"
    // with "or"; mixing them takes nested groups.
    part.condition->m_conj = join == Join::kAnd ? CCondition::eAnd : CCondition::eOr;
    // release() gives up the builder's ownership, so from here on the group holds the only pointer
    // to the part.
    group->AddConjCondition(part.condition.release());
  }
  ConditionResult made;
  made.condition = std::move(group);
  return made;
}

}  // namespace orva
