// Resource modules and the resource chain, as the framework's extension modules provide them.
// A module holds string tables per language (French 1036, Swiss German 2055); a lookup walks
// the chain in the current user-interface language and falls back to French. User-interface
// thread only; modules are registered at load time and live until the process ends.
#pragma once

#include <map>
#include <span>
#include <string>

#include "platform/Win32Types.h"

namespace orva {

// One string resource as the sources write it: UTF-8 texts, converted to Windows-1252 when the
// table is added to a module. A null German text means "the French text falls back".
struct LocalizedString {
  UINT id;
  const char* french;
  const char* german;
};

class ResourceModule {
 public:
  explicit ResourceModule(std::string name);
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  HINSTANCE Handle() const { return m_handle; }
  const std::string& Name() const { return m_name; }

  void AddStrings(std::span<const LocalizedString> strings);
  // `text` is Windows-1252.
  void AddString(LANGID language, UINT id, std::string text);
  // The string in exactly `language`, or null.
  const std::string* FindString(UINT id, LANGID language) const;

 private:
  std::string m_name;
  HINSTANCE m_handle;
  std::map<LANGID, std::map<UINT, std::string>> m_strings;
};

// The library's own module; its resource files add their tables to it during static start-up.
ResourceModule& LibraryModule();
// The module behind a handle, or null.
ResourceModule* ModuleFromHandle(HINSTANCE handle);

// The chain is searched front to back; a module appears in it at most once.
void AddToResourceChain(ResourceModule& module);
void RemoveFromResourceChain(ResourceModule& module);
bool IsInResourceChain(const ResourceModule& module);

// String `id` from the first module of the chain that has it, in the current language, else
// in French; null when none has it.
const std::string* FindResourceString(UINT id);
// The same lookup in one module only.
const std::string* FindModuleString(const ResourceModule& module, UINT id);

// The process's user-interface language: 1036 or 2055. By default it follows LC_ALL, then
// LC_MESSAGES, then LANG ("de..." gives 2055, anything else 1036).
LANGID GetUILanguage();
void SetUILanguage(LANGID language);
LANGID UILanguageFromEnvironment();

// Registers `table` with the library's module while the library loads:
//   const orva::StringTableRegistration kRegistration(kStrings);
struct StringTableRegistration {
  explicit StringTableRegistration(std::span<const LocalizedString> table);
};

}  // namespace orva

// The extension-module registration of the framework.
struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
};

// Records the module in `state`; the result is TRUE once the module is known.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);

// Adds the extension module to the resource chain for its lifetime.
class CDynLinkLibrary {
 public:
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL isSystemLibrary = FALSE);
  ~CDynLinkLibrary();
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

 private:
  orva::ResourceModule* m_module;
};

// Win32's LoadString: copies string `id` of `module` in the current language (French fallback)
// into `buffer`, cut to `size - 1` bytes and terminated; returns the number of bytes copied.
int LoadString(HINSTANCE module, UINT id, char* buffer, int size);
