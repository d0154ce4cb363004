// Strings of the filter dialogs and lists, and the filter editors' accelerator table
// (F2 renames, F4 changes the conjunction).
#include "platform/Resources.h"
#include "platform/WindowStyles.h"
#include "resources/LibraryResources.h"
#include "resources/ResourceIds.h"

namespace orva {
namespace {

// Each row holds an id, the French text and the Swiss German text. Both texts of a row must keep
// the same placeholders, because the same values fill in either one. With a count of 12 and a
// total of 340, IDS_MATCHCOUNT reads "12 sur 340 enregistrements" or "12 von 340 Datensätzen";
// numbered placeholders let a translation change their order.
constexpr LocalizedString kDialogStrings[] = {
    {IDS_CHANGETYPE,
     "Si vous changez le type de cette condition, vous perdrez toutes les sous-conditions qu'elle "
     "contient. Désirez-vous vraiment continuer ?",
     "Wenn Sie die Art dieser Bediingung ändern, werden alle in ihr enthaltenen Unterkonditionen "
     "verloren gehen. Wollen Sie wirklich weitermachen?"},
    {IDS_CONFIRMDELETEFILTER, "Voulez-vous vraiment supprimer ce filtre ?", "Wollen Sie diesen Filter wirklich löschen?"},
    {IDS_FILTERTITLE, "Filtre sur la table %s", "Filter auf Tabelle %s"},
    {IDS_FILTERLISTTITLE, "Filtres disponibles sur la table %s", "Verfügbare Filter auf Tabelle %s"},
    {IDS_NEWFILTER, "Nouveau filtre", "Neuer Filter"},
    {IDS_MODIFYFILTER, "Modification du filtre", "Änderung des Filters"},
    {IDS_OKBUTTON, "&OK", "&OK"},
    {IDS_CLOSEBUTTON, "&Fermer", "&Schliessen"},
    {IDS_FILTERLISTCOLUMN, "Liste des filtres", "Filterliste"},
    {IDS_FILTERHELD, "Ce filtre est en cours de modification par un autre utilisateur.",
     "Dieser Filter wird gerade von einem anderen Benutzer bearbeitet."},
    {IDS_STORAGEUNREADABLE, "Les filtres n'ont pas pu être lus :\n%s", "Die Filter konnten nicht gelesen werden:\n%s"},
    {IDS_STORAGEREFUSED, "L'opération a été refusée :\n%s", "Der Vorgang wurde abgelehnt:\n%s"},
    {IDS_MATCHCOUNT, "%1 sur %2 enregistrements", "%1 von %2 Datensätzen"},
    {IDS_MATCHCOUNTPENDING, "%1 (calcul en cours...)", "%1 (wird gezählt...)"},
    {IDS_MATCHCOUNTFIRST, "Calcul en cours...", "Wird gezählt..."},
    {IDS_MATCHINCOMPLETE, "filtre incomplet", "Filter unvollständig"},
    {IDS_MATCHCOUNTFAILED, "comptage impossible", "Zählung nicht möglich"},
};

// FVIRTKEY makes the second field a virtual key code instead of a character, and with no shift,
// control or alt flag the plain key fires. F2 sends the id of the Rename button, so a command
// handler for that id serves both.
constexpr ACCEL kFilterAccelerators[] = {
    {FVIRTKEY, VK_F2, IDC_RENAME},
    {FVIRTKEY, VK_F4, IDC_CHANGECONJ},
};

}  // namespace

void AddDialogStrings(ResourceModule& module) {
  module.AddStrings(kDialogStrings);
  // LoadFilterAccelerators looks the table up by this same id; the one table serves both
  // languages.
  module.AddAcceleratorTable(IDR_FILTERACCEL, kFilterAccelerators);
}

}  // namespace orva
