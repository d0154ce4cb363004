// The labels of the window layer's own buttons (property sheets), in both languages.
#include "platform/PropertySheet.h"
#include "platform/Resources.h"
#include "resources/LibraryResources.h"

namespace {

constexpr orva::LocalizedString kPlatformStrings[] = {
    {orva::kIdsSheetOK, "OK", "OK"},
    {orva::kIdsSheetCancel, "Annuler", "Abbrechen"},
    {orva::kIdsSheetApply, "&Appliquer", "&Übernehmen"},
    {orva::kIdsSheetClose, "Fermer", "Schliessen"},
};

}  // namespace

void orva::AddPlatformStrings(ResourceModule& module) { module.AddStrings(kPlatformStrings); }
