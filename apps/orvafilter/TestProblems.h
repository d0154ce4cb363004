// Why a test of a stored filter cannot be evaluated over a rubric's records, as the evaluation
// decides it (such a test matches no record): what eval warns of, explain shows and check finds.
#pragma once

#include <string>

#include "dictionary/Condition.h"
#include "dictionary/RelationsArray.h"
#include "dictionary/Rubric.h"
#include "platform/CString.h"

namespace orvafilter {

// `ansi` in double quotes, in UTF-8.
std::string Quoted(const CString& ansi);

// The reason, or empty when the test can be evaluated.
std::string UnresolvedReason(const CCondition& test, const DRubric& rubric, const CRelationsArray& relations);

}  // namespace orvafilter
