// The library's resources and how they reach its module: each file of resources/ adds its
// tables through one function, and the library's start-up (LibraryEntryPoint.cpp) calls
// AddLibraryResources once, before the module joins the resource chain. Explicit calls rather
// than static registrations, so that no table depends on link order or is left out of a link.
#pragma once

#include "platform/Resources.h"

namespace orva {

// Every string table, dialog template, accelerator table and bitmap of resources/.
void AddLibraryResources(ResourceModule& module);

// The parts, one per file of resources/.
void AddBitmaps(ResourceModule& module);
void AddDialogStrings(ResourceModule& module);
void AddDialogTemplates(ResourceModule& module);
void AddDictionaryStrings(ResourceModule& module);
void AddPlatformStrings(ResourceModule& module);
void AddRelationNameStrings(ResourceModule& module);
void AddValueStrings(ResourceModule& module);

}  // namespace orva
