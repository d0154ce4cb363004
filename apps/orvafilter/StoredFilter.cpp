// Loading the filter that the command line names.
#include "apps/orvafilter/StoredFilter.h"

#include <optional>
#include <vector>

#include "apps/orvafilter/FilterIdentifier.h"

#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "apps/storagenames/StorageName.h"

namespace orvafilter {
namespace {

using orva::AnsiToUtf8;
using orva::Utf8ToAnsi;

// The identifier of the filter named `name` (UTF-8) in the rubric; an error text otherwise.
std::string FindFilterByName(CFilterStorage& storage, const CString& rubric, const std::string& name, UINT& id) {
  const CString wanted(Utf8ToAnsi(name));
  std::vector<UINT> found;
  CString entry;
  UINT entryId = 0;
  for (int index = 0; storage.EnumFilters(index, rubric, entry, entryId); ++index)
    if (entry.Compare(wanted) == 0) found.push_back(entryId);
  if (found.empty()) return "rubric \"" + AnsiToUtf8(rubric.str()) + "\" has no filter named \"" + name + "\"";
  if (found.size() > 1) {
    std::string ids;
    for (UINT each : found) ids += (ids.empty() ? "" : ", ") + std::to_string(each);
    return "several filters are named \"" + name + "\" (identifiers " + ids + "); use --id";
  }
  id = found.front();
  return std::string();
}

}  // namespace

StoredFilterResult LoadStoredFilter(const std::string& storageName, DRubric& rubric, const std::string& filterName,
                                    const std::string& idText) {
  StoredFilterResult result;
  StorageNameResult opened = OpenNamedStorage(storageName);
  if (!opened) {
    result.message = opened.message;
    return result;
  }
  CFilterStorage& storage = *opened.storage;
  const CString rubricName = rubric.GetDDFName();
  UINT id = 0;
  if (filterName.empty()) {
    const std::optional<UINT> given = ParseFilterIdentifier(idText);
    if (!given) {
      result.message = "--id \"" + idText + "\" is not a filter identifier";
      return result;
    }
    id = *given;
  } else if (std::string error = FindFilterByName(storage, rubricName, filterName, id); !error.empty()) {
    result.message = error;
    return result;
  }
  UINT loadedId = id;
  result.filter.reset(storage.LoadFilter(rubricName, loadedId, &rubric, gDefaultRelationsArray));
  if (!result.filter) {
    result.message = "rubric \"" + AnsiToUtf8(rubricName.str()) + "\" has no filter " + std::to_string(id) + " in " +
                     ShownStorageName(storageName);
    return result;
  }
  // Not every storage prepares what it loads.
  result.filter->PreProcess(&rubric, gDefaultRelationsArray);
  result.id = id;
  return result;
}

}  // namespace orvafilter
