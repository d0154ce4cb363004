// DDictionary: the rubrics of one host dictionary, as a dictionary file describes them. It
// owns its rubrics; the pointers it hands out stay valid while it lives.
#pragma once

#include <memory>
#include <vector>

#include "dictionary/Rubric.h"

class ORVA_EXPORT DDictionary {
 public:
  // Appends a rubric, which the dictionary takes; returns it.
  DRubric* AddRubric(std::unique_ptr<DRubric> rubric) {
    m_rubrics.push_back(std::move(rubric));
    return m_rubrics.back().get();
  }
  // The number of rubrics and the rubric at `position` (0 to the count less one), in the order added.
  int GetRubricCount() const { return static_cast<int>(m_rubrics.size()); }
  DRubric* GetRubric(int position) const { return m_rubrics[std::size_t(position)].get(); }
  // The rubric with this DDF name (compared exactly), or null.
  DRubric* FindRubric(const char* ddfName) const {
    for (const auto& rubric : m_rubrics)
      if (rubric->GetDDFName() == ddfName) return rubric.get();
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<DRubric>> m_rubrics;
};
