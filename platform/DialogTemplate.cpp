// Dialog templates: building the per-language templates from their source form.
#include "platform/DialogTemplate.h"

#include "platform/Encoding.h"
#include "platform/Resources.h"

namespace orva {
namespace {

// Builds the per-language dialog templates from their two-language source. AddDialogTemplates
// makes a French and a Swiss German template of each dialog and hands both to the module;
// MakeDialogTemplate picks each text through TextIn and converts it from UTF-8 to Windows-1252.
// Items keep their source order, on which the tab order depends.
const char* TextIn(const char* french, const char* german, LANGID language) {
  return language == kLangSwissGerman && german ? german : french;
}

}  // namespace

const DialogItemTemplate* DialogTemplate::FindItem(int itemId) const {
  for (const DialogItemTemplate& item : items)
    if (item.id == itemId) return &item;
  return nullptr;
}

DialogTemplate MakeDialogTemplate(const LocalizedDialog& dialog, LANGID language) {
  DialogTemplate result{dialog.id, language, Utf8ToAnsi(TextIn(dialog.french, dialog.german, language)),
                        dialog.rect, dialog.style, dialog.fontName, dialog.pointSize, {}};
  result.items.reserve(dialog.items.size());
  for (const LocalizedDialogItem& item : dialog.items) {
    // The rectangle is compared as a whole: a German {0, 0, 60, 0} replaces all four French
    // values, not just the width.
    const bool germanPlace = language == kLangSwissGerman && item.germanRect != DialogRect{};
    // A missing French text becomes "" because a string_view cannot be built from null.
    result.items.push_back({item.id, item.controlClass,
                            Utf8ToAnsi(TextIn(item.french ? item.french : "", item.german, language)),
                            germanPlace ? item.germanRect : item.rect, item.style});
  }
  return result;
}

void ResourceModule::AddDialogTemplates(std::span<const LocalizedDialog> dialogs) {
  for (const LocalizedDialog& dialog : dialogs)
    for (LANGID language : {kLangFrench, kLangSwissGerman}) AddDialogTemplate(MakeDialogTemplate(dialog, language));
}

}  // namespace orva
