// Resource modules, the chain and the user-interface language.
#include "platform/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Encoding.h"

namespace orva {
namespace {

// A local static is built on first use, so a module constructed during static initialization finds
// the list ready. The list holds plain pointers and owns nothing: the ResourceModule constructor
// enters a module and the destructor takes it out.
std::vector<ResourceModule*>& AllModules() {
  static std::vector<ResourceModule*> modules;
  return modules;
}

// Borrowed pointers in search order. AddToResourceChain appends, so of two modules with the same
// id in the same language the one added earlier wins.
std::vector<ResourceModule*>& Chain() {
  static std::vector<ResourceModule*> chain;
  return chain;
}

// The environment is read once, on the first call; a later change to LANG has no effect.
// SetUILanguage writes through the returned reference.
LANGID& CurrentLanguage() {
  static LANGID language = UILanguageFromEnvironment();
  return language;
}

// What `find(module, language)` gives in the current language, else in French.
template <class Find>
auto InModuleLanguages(const ResourceModule& module, Find find) {
  // `found` must convert to bool, which pointers do and spans do not; FindModuleBitmap therefore
  // has its own fallback.
  if (auto found = find(module, GetUILanguage())) return found;
  return find(module, kLangFrench);
}

// The first that a module of the chain gives in the current language, else in French; null.
template <class Find>
auto InChainLanguages(Find find) -> decltype(find(std::declval<const ResourceModule&>(), kLangFrench)) {
  // Language is the outer loop, so a translation anywhere in the chain beats French in an earlier
  // module. With 2055 current, a first module holding id 100 only in French and a second holding
  // it in German, the second one's German text is returned.
  for (LANGID language : {GetUILanguage(), kLangFrench})
    for (const ResourceModule* module : Chain())
      if (auto found = find(*module, language)) return found;
  return nullptr;
}

}  // namespace

// The object's own address serves as its handle, which makes it unique among living modules.
// Copying is deleted, so the address stays right for the module's whole life.
ResourceModule::ResourceModule(std::string name)
    : m_name(std::move(name)), m_handle(reinterpret_cast<HINSTANCE>(this)) {
  AllModules().push_back(this);
}

// Both lists hold bare pointers, so the module must leave them before its memory goes. Removing it
// from the chain does nothing if it was never added.
ResourceModule::~ResourceModule() {
  RemoveFromResourceChain(*this);
  std::erase(AllModules(), this);
}

void ResourceModule::AddStrings(std::span<const LocalizedString> strings) {
  for (const auto& entry : strings) {
    AddString(kLangFrench, entry.id, Utf8ToAnsi(entry.french));
    // A null German text makes no entry at all, rather than an empty string, because only a
    // missing entry lets the lookups go on to French.
    if (entry.german) AddString(kLangSwissGerman, entry.id, Utf8ToAnsi(entry.german));
  }
}

void ResourceModule::AddString(LANGID language, UINT id, std::string text) {
  m_strings[language][id] = std::move(text);
}

// The pointer leads into the map's own node: adding other strings leaves it valid, while adding
// the same id and language again changes the text behind it.
const std::string* ResourceModule::FindString(UINT id, LANGID language) const {
  const auto table = m_strings.find(language);
  if (table == m_strings.end()) return nullptr;
  const auto entry = table->second.find(id);
  return entry == table->second.end() ? nullptr : &entry->second;
}

void ResourceModule::AddDialogTemplate(DialogTemplate dialog) {
  const auto key = std::make_pair(dialog.id, dialog.language);
  m_dialogs.insert_or_assign(key, std::move(dialog));
}

const DialogTemplate* ResourceModule::FindDialogTemplate(UINT id, LANGID language) const {
  const auto entry = m_dialogs.find({id, language});
  return entry == m_dialogs.end() ? nullptr : &entry->second;
}

void ResourceModule::AddAcceleratorTable(UINT id, std::span<const ACCEL> entries) {
  // The vector is refilled in place, so an HACCEL handed out earlier shows the new entries. A span
  // taken from it before may dangle, since the refill can reallocate.
  m_accelerators[id].assign(entries.begin(), entries.end());
}

const std::vector<ACCEL>* ResourceModule::FindAcceleratorTable(UINT id) const {
  const auto entry = m_accelerators.find(id);
  return entry == m_accelerators.end() ? nullptr : &entry->second;
}

void ResourceModule::AddBitmap(LANGID language, UINT id, std::span<const BYTE> file) {
  m_bitmaps[{id, language}] = file;
}

std::span<const BYTE> ResourceModule::FindBitmap(UINT id, LANGID language) const {
  const auto entry = m_bitmaps.find({id, language});
  // An empty span stands for "none", so a bitmap added with no bytes counts as absent, in Holds
  // too.
  return entry == m_bitmaps.end() ? std::span<const BYTE>() : entry->second;
}

// The current language plays no part: a module with only a Swiss German string holds it even while
// the language is French, when FindModuleString gives null.
bool ResourceModule::Holds(UINT id, ResourceType type) const {
  switch (type) {
    case ResourceType::kString:
      return FindString(id, kLangFrench) || FindString(id, kLangSwissGerman);
    case ResourceType::kDialog:
      return FindDialogTemplate(id, kLangFrench) || FindDialogTemplate(id, kLangSwissGerman);
    case ResourceType::kAccelerator:
      return FindAcceleratorTable(id) != nullptr;
    case ResourceType::kBitmap:
      return !FindBitmap(id, kLangFrench).empty() || !FindBitmap(id, kLangSwissGerman).empty();
  }
  return false;
}

ResourceModule& LibraryModule() {
  static ResourceModule module("orvafilters");
  return module;
}

// The handle is compared and never dereferenced, so one whose module is gone, or that was never a
// module, gives null.
ResourceModule* ModuleFromHandle(HINSTANCE handle) {
  for (ResourceModule* module : AllModules())
    if (module->Handle() == handle) return module;
  return nullptr;
}

void AddToResourceChain(ResourceModule& module) {
  // Adding a module again neither duplicates it nor moves it back, and no count is kept: one
  // removal undoes any number of adds.
  if (!IsInResourceChain(module)) Chain().push_back(&module);
}

void RemoveFromResourceChain(ResourceModule& module) { std::erase(Chain(), &module); }

bool IsInResourceChain(const ResourceModule& module) {
  return std::find(Chain().begin(), Chain().end(), &module) != Chain().end();
}

const std::string* FindModuleString(const ResourceModule& module, UINT id) {
  return InModuleLanguages(module, [id](const ResourceModule& owner, LANGID language) {
    return owner.FindString(id, language);
  });
}

const std::string* FindResourceString(UINT id) {
  return InChainLanguages([id](const ResourceModule& owner, LANGID language) { return owner.FindString(id, language); });
}

const DialogTemplate* FindModuleDialogTemplate(const ResourceModule& module, UINT id) {
  return InModuleLanguages(module, [id](const ResourceModule& owner, LANGID language) {
    return owner.FindDialogTemplate(id, language);
  });
}

const DialogTemplate* FindResourceDialogTemplate(UINT id) {
  return InChainLanguages([id](const ResourceModule& owner, LANGID language) {
    return owner.FindDialogTemplate(id, language);
  });
}

std::span<const BYTE> FindModuleBitmap(const ResourceModule& module, UINT id) {
  const std::span<const BYTE> file = module.FindBitmap(id, GetUILanguage());
  return file.empty() ? module.FindBitmap(id, kLangFrench) : file;
}

// Chain order alone decides here, so the module named can differ from the one whose text
// FindResourceString returns, which prefers the current language over the order.
HINSTANCE FindResourceHandle(UINT id, ResourceType type) {
  for (const ResourceModule* module : Chain())
    if (module->Holds(id, type)) return module->Handle();
  return nullptr;
}

LANGID GetUILanguage() { return CurrentLanguage(); }

void SetUILanguage(LANGID language) {
  // Whatever is not 2055 is stored as 1036, so the rest of the code meets just these two values.
  CurrentLanguage() = language == kLangSwissGerman ? kLangSwissGerman : kLangFrench;
}

LANGID UILanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is set and not empty decides, even when it is not German: LC_ALL=C
    // with LANG=de_CH gives 1036. An empty one is skipped as if unset.
    if (value && *value) return std::strncmp(value, "de", 2) == 0 ? kLangSwissGerman : kLangFrench;
  }
  return kLangFrench;
}

}  // namespace orva

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  state.hModule = module;
  state.bInitialized = orva::ModuleFromHandle(module) != nullptr;
  return state.bInitialized;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL /*isSystemLibrary*/)
    : m_module(orva::ModuleFromHandle(state.hModule)) {
  // A handle that names no module leaves m_module null, and then neither constructor nor
  // destructor touches the chain.
  if (m_module) orva::AddToResourceChain(*m_module);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  if (m_module) orva::RemoveFromResourceChain(*m_module);
}

int LoadString(HINSTANCE module, UINT id, char* buffer, int size) {
  const orva::ResourceModule* owner = orva::ModuleFromHandle(module);
  const std::string* text = owner ? orva::FindModuleString(*owner, id) : nullptr;
  if (!buffer || size <= 0) return 0;
  // One byte is kept for the terminator: a text of 10 bytes and a size of 8 copy 7 bytes and
  // return 7. A string that is not found leaves an empty text in the buffer and returns 0.
  const int length = text ? std::min<int>(int(text->size()), size - 1) : 0;
  if (length > 0) std::memcpy(buffer, text->data(), std::size_t(length));
  buffer[length] = '\0';
  return length;
}

HACCEL LoadAccelerators(HINSTANCE module, UINT id) {
  const orva::ResourceModule* owner = orva::ModuleFromHandle(module);
  const std::vector<ACCEL>* table = owner ? owner->FindAcceleratorTable(id) : nullptr;
  // The handle is the address of the module's own vector. The const_cast only fits the handle
  // type; GetAcceleratorEntries casts back to const.
  return table ? reinterpret_cast<HACCEL>(const_cast<std::vector<ACCEL>*>(table)) : nullptr;
}

std::span<const ACCEL> GetAcceleratorEntries(HACCEL table) {
  if (!table) return {};
  return *reinterpret_cast<const std::vector<ACCEL>*>(table);
}
