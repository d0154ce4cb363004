// Resource modules and the resource chain, as the framework's extension modules provide them.
// A module holds string tables, dialog templates and bitmaps per language (French 1036, Swiss
// German 2055) and language-neutral accelerator tables; a lookup walks the chain in the current
// user-interface language and falls back to French. User-interface thread only. A module
// leaves the chain and the list of known handles when it is destroyed; what it held (strings,
// templates, accelerator tables) goes with it.
#pragma once

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/Win32Types.h"

// Accelerator entries as Win32 declares them: `fVirt` holds FVIRTKEY (then `key` is a
// virtual-key code, else a character) and the modifiers that must be down.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

namespace orva {

// One string resource as the sources write it: UTF-8 texts, converted to Windows-1252 when the
// table is added to a module. A null German text means "the French text falls back".
struct LocalizedString {
  UINT id;
  const char* french;
  const char* german;
};


// The kinds of resources a module holds, for finding the module that holds one.
enum class ResourceType { kString, kDialog, kAccelerator, kBitmap };

class ORVA_EXPORT ResourceModule {
 public:
  explicit ResourceModule(std::string name);
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;
  // Takes the module out of the chain; its handle names no module any more.
  ~ResourceModule();

  HINSTANCE Handle() const { return m_handle; }
  const std::string& Name() const { return m_name; }

  void AddStrings(std::span<const LocalizedString> strings);
  // `text` is Windows-1252.
  void AddString(LANGID language, UINT id, std::string text);
  // The string in exactly `language`, or null.
  const std::string* FindString(UINT id, LANGID language) const;

  // A template replaces the one of the same id and language.
  void AddDialogTemplate(DialogTemplate dialog);
  // The French and the Swiss German template of every dialog.
  void AddDialogTemplates(std::span<const LocalizedDialog> dialogs);
  const DialogTemplate* FindDialogTemplate(UINT id, LANGID language) const;

  void AddAcceleratorTable(UINT id, std::span<const ACCEL> entries);
  // The table, or null.
  const std::vector<ACCEL>* FindAcceleratorTable(UINT id) const;

  // `file` is the bytes of a BMP file that outlive the module (static data).
  void AddBitmap(LANGID language, UINT id, std::span<const BYTE> file);
  // The BMP file in exactly `language`; empty when the module has none.
  std::span<const BYTE> FindBitmap(UINT id, LANGID language) const;

  // Whether the module holds resource `id` of `type` in any language.
  bool Holds(UINT id, ResourceType type) const;

 private:
  std::string m_name;
  HINSTANCE m_handle;
  std::map<LANGID, std::map<UINT, std::string>> m_strings;
  std::map<std::pair<UINT, LANGID>, DialogTemplate> m_dialogs;
  std::map<UINT, std::vector<ACCEL>> m_accelerators;
  std::map<std::pair<UINT, LANGID>, std::span<const BYTE>> m_bitmaps;
};

// The library's own module; the library's start-up adds the tables of resources/ to it.
ORVA_EXPORT ResourceModule& LibraryModule();
// The module behind a handle, or null.
ORVA_EXPORT ResourceModule* ModuleFromHandle(HINSTANCE handle);

// The chain is searched front to back; a module appears in it at most once.
ORVA_EXPORT void AddToResourceChain(ResourceModule& module);
ORVA_EXPORT void RemoveFromResourceChain(ResourceModule& module);
ORVA_EXPORT bool IsInResourceChain(const ResourceModule& module);

// String `id` from the first module of the chain that has it, in the current language, else
// in French; null when none has it.
ORVA_EXPORT const std::string* FindResourceString(UINT id);
// The same lookup in one module only.
ORVA_EXPORT const std::string* FindModuleString(const ResourceModule& module, UINT id);
// Template `id` of one module in the current language, else in French; null when it has none.
ORVA_EXPORT const DialogTemplate* FindModuleDialogTemplate(const ResourceModule& module, UINT id);
// BMP file `id` of one module in the current language, else in French; empty when it has none.
ORVA_EXPORT std::span<const BYTE> FindModuleBitmap(const ResourceModule& module, UINT id);
// The handle of the first module of the chain that holds resource `id` of `type`, or null.
ORVA_EXPORT HINSTANCE FindResourceHandle(UINT id, ResourceType type);

// The process's user-interface language: 1036 or 2055. By default it follows LC_ALL, then
// LC_MESSAGES, then LANG ("de..." gives 2055, anything else 1036).
ORVA_EXPORT LANGID GetUILanguage();
ORVA_EXPORT void SetUILanguage(LANGID language);
ORVA_EXPORT LANGID UILanguageFromEnvironment();


}  // namespace orva

// The extension-module registration of the framework.
struct AFX_EXTENSION_MODULE {
  BOOL bInitialized = FALSE;
  HMODULE hModule = nullptr;
};

// Records the module in `state`; the result is TRUE once the module is known.
ORVA_EXPORT BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);

// Adds the extension module to the resource chain for its lifetime.
class ORVA_EXPORT CDynLinkLibrary {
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
ORVA_EXPORT int LoadString(HINSTANCE module, UINT id, char* buffer, int size);

// Win32's LoadAccelerators: table `id` of `module`, or null. The table belongs to the module;
// the handle stays valid as long as the module lives.
ORVA_EXPORT HACCEL LoadAccelerators(HINSTANCE module, UINT id);
// The entries behind a handle of LoadAccelerators; empty for null.
ORVA_EXPORT std::span<const ACCEL> GetAcceleratorEntries(HACCEL table);
