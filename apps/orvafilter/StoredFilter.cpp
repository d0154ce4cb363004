// Loading the filter that the command line names.
#include "apps/orvafilter/StoredFilter.h"

#include <optional>
#include <utility>
#include <vector>

#include "apps/orvafilter/FilterIdentifier.h"

#include "dictionary/RelationsArray.h"
#include "platform/Encoding.h"
#include "apps/storagenames/StorageName.h"

namespace orvafilter {
namespace {

using orva::AnsiToUtf8;
using orva::Utf8ToAnsi;

// The identifier of the filter named `name` (UTF-8) in the rubric, or why there is none.
orva::Result FindFilterByName(CFilterStorage& storage, const CString& rubric, const std::string& name, UINT& id) {
  // Converted once, so that the comparison below is made in the ANSI text that the storage hands
  // out.
  const CString wanted(Utf8ToAnsi(name));
  std::vector<UINT> found;
  CString entry;
  UINT entryId = 0;
  // The walk goes on after a match, because a second filter of the same name must be noticed:
  // identifiers 3 and 7 are then listed as "3, 7" rather than one being picked silently.
  for (int index = 0; storage.EnumFilters(index, rubric, entry, entryId); ++index)
    if (entry.Compare(wanted) == 0) found.push_back(entryId);
  if (found.empty()) return {false, "rubric \"" + AnsiToUtf8(rubric.str()) + "\" has no filter named \"" + name + "\""};
  if (found.size() > 1) {
    std::string ids;
    for (UINT each : found) ids += (ids.empty() ? "" : ", ") + std::to_string(each);
    return {false, "several filters are named \"" + name + "\" (identifiers " + ids + "); use --id"};
  }
  id = found.front();
  return {};
}

StoredFilterResult NotLoaded(orva::Result why) { return orva::FailureAs<StoredFilterResult>(std::move(why)); }

}  // namespace

StoredFilterResult LoadStoredFilter(const std::string& storageName, DRubric& rubric, const std::string& filterName,
                                    const std::string& idText) {
  StorageNameResult opened = OpenNamedStorage(storageName, StorageAccess::kRead);
  if (!opened) return NotLoaded(std::move(opened));
  CFilterStorage& storage = *opened.storage;
  const CString rubricName = rubric.GetDDFName();
  UINT id = 0;
  // A name takes precedence: `idText` is looked at only when the name is empty.
  if (filterName.empty()) {
    const std::optional<UINT> given = ParseFilterIdentifier(idText);
    if (!given) return NotLoaded(CheckFilterIdentifier(idText));
    id = *given;
  } else if (orva::Result found = FindFilterByName(storage, rubricName, filterName, id); !found) {
    return NotLoaded(std::move(found));
  }
  StoredFilterResult result;
  // LoadFilter works on a copy, so the message and the result below report the identifier that was
  // asked for.
  UINT loadedId = id;
  result.filter.reset(storage.LoadFilter(rubricName, loadedId, &rubric, gDefaultRelationsArray));
  if (!result.filter) {
    // The storage's reason is added in parentheses only when its last result is a failure;
    // otherwise the filter is simply reported as not there. It is read while `opened` still holds
    // the storage.
    const orva::Result& why = storage.LastResult();
    return NotLoaded({false, "rubric \"" + AnsiToUtf8(rubricName.str()) + "\" has no filter " + std::to_string(id) +
                                 " in " + ShownStorageName(storageName) + (why ? std::string() : " (" + why.message + ")")});
  }
  // Not every storage prepares what it loads.
  result.filter->PreProcess(&rubric, gDefaultRelationsArray);
  result.id = id;
  return result;
}

}  // namespace orvafilter
