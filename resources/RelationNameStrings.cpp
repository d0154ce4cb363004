// The relation names of the default catalogue, French and Swiss German.
#include "platform/Resources.h"
#include "relations/Catalogue.h"
#include "resources/LibraryResources.h"

namespace orva {
namespace {

// Gives each relation name id its French and German text, which AddRelationNameStrings adds to the
// module. Go by the id and not by the French wording: "Est inférieur à" names less-or-equal, while
// the strict relation says "strict. inf."; the German texts instead spell out the equality with
// "gleich oder".
constexpr LocalizedString kRelationNameStrings[] = {
    {IDS_REL_ALL, "<Tous>", "<Alle>"},
    {IDS_REL_NONE, "<Aucun>", "<Keine(r)>"},
    {IDS_REL_EQUAL, "Est égal à", "Ist gleich"},
    {IDS_REL_DIFFERENT, "Est différent de", "Ist ungleich"},
    {IDS_REL_LESS, "Est strict. inf. à", "Ist kleiner als"},
    {IDS_REL_LESS_OR_EQUAL, "Est inférieur à", "Ist gleich oder kleiner als"},
    {IDS_REL_GREATER, "Est strict. sup. à", "Ist grösser als"},
    {IDS_REL_GREATER_OR_EQUAL, "Est supérieur à", "Ist gleich oder grösser als"},
    {IDS_REL_FROM, "Est à partir de", "Ist ab"},
    {IDS_REL_BEFORE, "Est avant", "Ist vor"},
    {IDS_REL_AFTER, "Est après", "Ist nach"},
    {IDS_REL_IS, "Est", "Ist"},
    {IDS_REL_IS_NOT, "N'est pas", "Ist nicht"},
    {IDS_REL_STARTS_WITH, "Commence par", "Beginnt mit"},
    {IDS_REL_UNTIL_DATE, "Est jusqu'au", "Datum bis einschl. zum"},
    {IDS_REL_UNTIL_TIME, "Est jusqu'à", "Uhrzeit bis einschl."},
    {IDS_REL_IN_QUARTER, "Est au", "Ist zum"},
    {IDS_REL_CONTAINS, "Contient", "Enthält"},
    {IDS_REL_FROM_TODAY, "Date de", "Datiert auf den"},
};

}  // namespace

// The table is passed whole, so a new relation name needs only a row with both texts.
void AddRelationNameStrings(ResourceModule& module) { module.AddStrings(kRelationNameStrings); }

}  // namespace orva
