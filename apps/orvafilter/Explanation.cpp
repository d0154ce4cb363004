// The walk of Match over a tree, recording each condition's outcome instead of stopping early.
#include "apps/orvafilter/Explanation.h"

#include "apps/orvafilter/TestProblems.h"

namespace orvafilter {
namespace {

const char* const kAfterFailedRun = "an earlier condition joined by \"et\" is false";
const char* const kAfterDecided = "the group is already true";

// Overwrites the outcome and reason of the whole subtree, so each skipped descendant carries the
// same reason as the condition that was skipped.
void MarkNotEvaluated(const CCondition& condition, const std::string& reason, SExplained& explained) {
  explained.condition = &condition;
  explained.outcome = Outcome::kNotEvaluated;
  explained.reason = reason;
  for (const CCondition& child : condition.Children()) {
    if (condition.GetType() != CCondition::eGroup) break;
    MarkNotEvaluated(child, reason, explained.children.emplace_back());
  }
}

// Fills `explained` by recursion; `depth` is 1 for the root, so a condition at kMaxConditionDepth
// itself is still evaluated.
void Explain(const CCondition& condition, const void* record, const DRubric& rubric, const CRelationsArray& relations,
             int depth, SExplained& explained) {
  explained.condition = &condition;
  if (depth > kMaxConditionDepth) {
    MarkNotEvaluated(condition, "it lies below level " + std::to_string(kMaxConditionDepth) + ", which no evaluation reaches",
                     explained);
    // Set after the marking, which left this node kNotEvaluated; its descendants stay so.
    explained.outcome = Outcome::kCannotEvaluate;
    return;
  }
  if (condition.GetType() == CCondition::eTest) {
    if (std::string reason = UnresolvedReason(condition, rubric, relations); !reason.empty()) {
      explained.outcome = Outcome::kCannotEvaluate;
      explained.reason = std::move(reason);
      return;
    }
    explained.outcome = condition.Match(record) ? Outcome::kTrue : Outcome::kFalse;
    return;
  }
  bool run = true;
  bool decided = false;
  for (const CCondition& child : condition.Children()) {
    // Added before any skip, so the children match the tree's one for one. The reference holds
    // because this vector grows only on the next pass.
    SExplained& step = explained.children.emplace_back();
    if (decided) {
      MarkNotEvaluated(child, kAfterDecided, step);
      continue;
    }
    // The first child's conjunction is ignored, as it joins nothing. For "A and B or C" with A
    // false, B is skipped, then C starts a new run and is evaluated.
    if (&child != condition.m_firstChild && child.m_conj != CCondition::eAnd) {
      if (run) {
        decided = true;
        MarkNotEvaluated(child, kAfterDecided, step);
        continue;
      }
      run = true;
    }
    if (!run) {
      MarkNotEvaluated(child, kAfterFailedRun, step);
      continue;
    }
    Explain(child, record, rubric, relations, depth + 1, step);
    // A child that cannot be evaluated fails its run just as a false one does.
    run = step.Holds();
  }
  // `run` speaks for the last run, which no later "or" has turned into `decided`.
  explained.outcome = decided || run ? Outcome::kTrue : Outcome::kFalse;
}

}  // namespace

SExplained ExplainMatch(const CCondition& filter, const void* record, const DRubric& rubric,
                        const CRelationsArray& relations) {
  // The result points into `filter`, which must outlive it.
  SExplained explained;
  Explain(filter, record, rubric, relations, 1, explained);
  return explained;
}

}  // namespace orvafilter
