// Typed JSON values of record fields, made from the record-file text of each field so that JSON
// and CSV say the same value.
#include "apps/orvafilter/RecordJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "dictionary/FieldText.h"
#include "dictionary/Relation.h"
#include "platform/Encoding.h"

namespace orvafilter {
namespace {

// Turns the fields of a record into JSON, starting from their record-file text. RecordJson walks
// the rubric's variables and calls FieldJson for each element; FieldJson formats the field and
// picks the JSON type from the variable's type. Integer and real types go through NumberOr, which
// keeps the text as a string when it is not wholly a number, is out of range or is not finite, so
// such a value is still shown.
template <typename Number>
Json NumberOr(const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return text;
  if constexpr (std::is_floating_point_v<Number>)
    if (!std::isfinite(value)) return text;
  return value;
}

}  // namespace

Json FieldJson(const DVariable& variable, int index, const void* record) {
  const std::string text = FormatField(variable, index, record);
  switch (variable.GetType()) {
    case eTypeInt32: case eTypeInt8: case eTypeInt16: case eTypeInt32b: case eTypeInt64:
      return NumberOr<std::int64_t>(text);
    case eTypeUInt8: case eTypeUInt16: case eTypeUInt32: case eTypeUInt64:
      return NumberOr<std::uint64_t>(text);
    case eTypeDouble: case eTypeFloat:
      return NumberOr<double>(text);
    // Only the exact text "0" gives false; a stored 2 would give true like 1.
    case eTypeBoolInt: case eTypeBool8:
      return text != "0";
    case eTypeDate:
      return text.empty() ? Json(nullptr) : Json(text);
    default:
      return text;
  }
}

Json RecordJson(const DRubric& rubric, const void* record) {
  Json object = Json::object();
  for (int position = 0; position < rubric.GetVariableCount(); ++position) {
    const DVariable& variable = *rubric.GetVariable(position);
    const std::string name = orva::AnsiToUtf8(variable.GetDDFName().str());
    // The element count decides the shape: one element gives a bare value, three give an array of
    // three.
    if (variable.GetElementCount() == 1) {
      object[name] = FieldJson(variable, 0, record);
      continue;
    }
    Json elements = Json::array();
    for (int index = 0; index < int(variable.GetElementCount()); ++index) elements.push_back(FieldJson(variable, index, record));
    object[name] = std::move(elements);
  }
  return object;
}

}  // namespace orvafilter
