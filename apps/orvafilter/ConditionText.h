// A stored condition as the tool shows it, in text and JSON: the conjunction that joins it to
// the sibling before it, its variable, its relation by number and name, and its parameter as
// the editors show it and as the bytes of its block. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <string>

#include "apps/orvafilter/OutputFormat.h"
#include "dictionary/Condition.h"
#include "dictionary/Rubric.h"

namespace orvafilter {

// Whether a condition's conjunction joins it to a sibling before it: not for a root or a first
// child, whose conjunction joins nothing and need not be kept by a storage.
enum class ConjRole { kJoinsNothing, kJoinsPrevious };
ConjRole ConjRoleOfChild(const CCondition& group, const CCondition& child);

// "VARIABLE" or "VARIABLE[i]" for an element other than the first.
std::string VariableText(const CCondition& test);
// The parameter as the editors show it (with the variable's list where `rubric` has it); empty
// for a relation outside the default catalogue.
std::string FormattedParameter(const CCondition& test, DRubric* rubric);
// The relation's name in the default catalogue, or empty outside it.
std::string RelationName(const CCondition& test);
std::string HexOf(const BYTE* bytes, std::size_t count);

// "variable", "index", "relation" (number and name) and "parameter" (text and hex) of a test.
void AddTestJson(Json& node, const CCondition& test, DRubric* rubric);

}  // namespace orvafilter
