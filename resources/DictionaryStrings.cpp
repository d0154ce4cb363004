// Strings of the dictionary layer: the display texts of a group and of the every-variable
// choice, in French (1036) and Swiss German (2055).
#include "dictionary/DictionaryStringIds.h"
#include "platform/Resources.h"
#include "resources/LibraryResources.h"

namespace {

const orva::LocalizedString kDictionaryStrings[] = {
    {IDS_DICO_DEFAULTCONJ, "<Groupe>", "<Gruppe>"},
    {IDS_DICO_DEFAULTALLVARS, "<Toutes les variables>", "<Alle Variablen>"},
};

}  // namespace

void orva::AddDictionaryStrings(ResourceModule& module) { module.AddStrings(kDictionaryStrings); }
