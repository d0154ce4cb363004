// Strings of the parameter lists and value texts: the quarters, the relative-date choices and
// the common word list (words separated by ";", counted from 0; 7 and 8 are true and false).
#include "platform/Resources.h"
#include "relations/LibraryStrings.h"
#include "resources/LibraryResources.h"

namespace orva {
namespace {

// Supplies the texts of quarters, relative dates and common words, which AddValueStrings adds to
// the module. The ids of the first two groups are a base plus an offset, so the order of rows is
// part of their meaning: the third quarter is IDS_QUARTER_FIRST + 2. Among the relative dates, 0
// is today, then odd offsets mean "less than" and the following even ones "more than" the same
// span: 7 and 8 are both three months.
constexpr LocalizedString kValueStrings[] = {
    {IDS_QUARTER_FIRST + 0, "Premier trimestre", "Erstes Quartal"},
    {IDS_QUARTER_FIRST + 1, "Deuxième trimestre", "Zweites Quartal"},
    {IDS_QUARTER_FIRST + 2, "Troisième trimestre", "Drittes Quartal"},
    {IDS_QUARTER_FIRST + 3, "Quatrième trimestre", "Viertes Quartal"},
    {IDS_FROMTODAY_FIRST + 0, "Aujourd'hui", "Heute"},
    {IDS_FROMTODAY_FIRST + 1, "Moins d'un jour", "Weniger als ein Tag"},
    {IDS_FROMTODAY_FIRST + 2, "Plus d'un jour", "Mehr als ein Tag"},
    {IDS_FROMTODAY_FIRST + 3, "Moins d'une semaine", "Weniger als eine Woche"},
    {IDS_FROMTODAY_FIRST + 4, "Plus d'une semaine", "Mehr als eine Woche"},
    {IDS_FROMTODAY_FIRST + 5, "Moins d'un mois", "Weniger als ein Monat"},
    {IDS_FROMTODAY_FIRST + 6, "Plus d'un mois", "Mehr als ein Monat"},
    {IDS_FROMTODAY_FIRST + 7, "Moins de trois mois", "Weniger als drei Monate"},
    {IDS_FROMTODAY_FIRST + 8, "Plus de trois mois", "Mehr als drei Monate"},
    {IDS_FROMTODAY_FIRST + 9, "Moins de six mois", "Weniger als sechs Monate"},
    {IDS_FROMTODAY_FIRST + 10, "Plus de six mois", "Mehr als sechs Monate"},
    {IDS_FROMTODAY_FIRST + 11, "Moins d'un an", "Weniger als ein Jahr"},
    {IDS_FROMTODAY_FIRST + 12, "Plus d'un an", "Mehr als ein Jahr"},
    {IDS_COMMONWORDS, "Oui;Non;Et;Ou;Aucun;Tous;Autre;Vrai;Faux;De;À", "Ja;Nein;Und;Oder;Keine;Alle;Andere;Richtig;Falsch;Von;Bis"},
};

}  // namespace

// The common words are found by position, so both languages must keep the same eleven words in the
// same order.
void AddValueStrings(ResourceModule& module) { module.AddStrings(kValueStrings); }

}  // namespace orva
