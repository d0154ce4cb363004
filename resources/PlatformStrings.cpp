// The labels of the window layer's own buttons (property sheets, message boxes), in both languages.
#include "platform/ModalLoop.h"
#include "platform/PropertySheet.h"
#include "platform/Resources.h"
#include "resources/LibraryResources.h"

namespace {

constexpr orva::LocalizedString kPlatformStrings[] = {
    {orva::kIdsSheetOK, "OK", "OK"},
    {orva::kIdsSheetCancel, "Annuler", "Abbrechen"},
    {orva::kIdsSheetApply, "&Appliquer", "&Übernehmen"},
    {orva::kIdsSheetClose, "Fermer", "Schliessen"},
    {orva::kIdsMessageBoxOK, "OK", "OK"},
    {orva::kIdsMessageBoxCancel, "Annuler", "Abbrechen"},
    {orva::kIdsMessageBoxAbort, "&Abandonner", "&Abbrechen"},
    {orva::kIdsMessageBoxRetry, "&Réessayer", "&Wiederholen"},
    {orva::kIdsMessageBoxIgnore, "&Ignorer", "&Ignorieren"},
    {orva::kIdsMessageBoxYes, "&Oui", "&Ja"},
    {orva::kIdsMessageBoxNo, "&Non", "&Nein"},
};

}  // namespace

void orva::AddPlatformStrings(ResourceModule& module) { module.AddStrings(kPlatformStrings); }
