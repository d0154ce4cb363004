// Resource modules, the chain and the user-interface language.
#include "platform/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Encoding.h"

namespace orva {
namespace {

std::vector<ResourceModule*>& AllModules() {
  static std::vector<ResourceModule*> modules;
  return modules;
}

std::vector<ResourceModule*>& Chain() {
  static std::vector<ResourceModule*> chain;
  return chain;
}

LANGID& CurrentLanguage() {
  static LANGID language = UILanguageFromEnvironment();
  return language;
}

}  // namespace

ResourceModule::ResourceModule(std::string name)
    : m_name(std::move(name)), m_handle(reinterpret_cast<HINSTANCE>(this)) {
  AllModules().push_back(this);
}

void ResourceModule::AddStrings(std::span<const LocalizedString> strings) {
  for (const auto& entry : strings) {
    AddString(kLangFrench, entry.id, Utf8ToAnsi(entry.french));
    if (entry.german) AddString(kLangSwissGerman, entry.id, Utf8ToAnsi(entry.german));
  }
}

void ResourceModule::AddString(LANGID language, UINT id, std::string text) {
  m_strings[language][id] = std::move(text);
}

const std::string* ResourceModule::FindString(UINT id, LANGID language) const {
  const auto table = m_strings.find(language);
  if (table == m_strings.end()) return nullptr;
  const auto entry = table->second.find(id);
  return entry == table->second.end() ? nullptr : &entry->second;
}

ResourceModule& LibraryModule() {
  static ResourceModule module("orvafilters");
  return module;
}

ResourceModule* ModuleFromHandle(HINSTANCE handle) {
  for (ResourceModule* module : AllModules())
    if (module->Handle() == handle) return module;
  return nullptr;
}

void AddToResourceChain(ResourceModule& module) {
  if (!IsInResourceChain(module)) Chain().push_back(&module);
}

void RemoveFromResourceChain(ResourceModule& module) { std::erase(Chain(), &module); }

bool IsInResourceChain(const ResourceModule& module) {
  return std::find(Chain().begin(), Chain().end(), &module) != Chain().end();
}

const std::string* FindModuleString(const ResourceModule& module, UINT id) {
  if (const std::string* text = module.FindString(id, GetUILanguage())) return text;
  return module.FindString(id, kLangFrench);
}

const std::string* FindResourceString(UINT id) {
  for (const ResourceModule* module : Chain())
    if (const std::string* text = module->FindString(id, GetUILanguage())) return text;
  for (const ResourceModule* module : Chain())
    if (const std::string* text = module->FindString(id, kLangFrench)) return text;
  return nullptr;
}

LANGID GetUILanguage() { return CurrentLanguage(); }

void SetUILanguage(LANGID language) {
  CurrentLanguage() = language == kLangSwissGerman ? kLangSwissGerman : kLangFrench;
}

LANGID UILanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return std::strncmp(value, "de", 2) == 0 ? kLangSwissGerman : kLangFrench;
  }
  return kLangFrench;
}

StringTableRegistration::StringTableRegistration(std::span<const LocalizedString> table) {
  LibraryModule().AddStrings(table);
}

}  // namespace orva

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  state.hModule = module;
  state.bInitialized = orva::ModuleFromHandle(module) != nullptr;
  return state.bInitialized;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL /*isSystemLibrary*/)
    : m_module(orva::ModuleFromHandle(state.hModule)) {
  if (m_module) orva::AddToResourceChain(*m_module);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  if (m_module) orva::RemoveFromResourceChain(*m_module);
}

int LoadString(HINSTANCE module, UINT id, char* buffer, int size) {
  const orva::ResourceModule* owner = orva::ModuleFromHandle(module);
  const std::string* text = owner ? orva::FindModuleString(*owner, id) : nullptr;
  if (!buffer || size <= 0) return 0;
  const int length = text ? std::min<int>(int(text->size()), size - 1) : 0;
  if (length > 0) std::memcpy(buffer, text->data(), std::size_t(length));
  buffer[length] = '\0';
  return length;
}
