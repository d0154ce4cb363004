// DDicoBase: an item of the host dictionary (a rubric or a variable) with its DDF name, its
// header (in each user-interface language the host gives one for), its attribute word and its place among its siblings. Items are owned by their parent
// (a rubric owns its variables); the pointers handed out stay valid while the parent lives.
#pragma once

#include <string>
#include <vector>

#include "dictionary/LanguageText.h"
#include "platform/CString.h"

// Item kinds answered by GetItemKind.
enum DicoItemKind { eDicoRubric = 1, eDicoVariable = 2 };
// Browse mode of GetFirstChild that walks a rubric's variables in dictionary order.
constexpr int eDicoBrowse = 5;

// Attribute bits that the variable picker reads.
constexpr DWORD kDicoAttrHidden = 0x2;
constexpr DWORD kDicoAttrNotFilterable = 0x4;
constexpr DWORD kDicoAttrGlobalMacro = 0x8000;

class ORVA_EXPORT DDicoBase {
 public:
  // An item named `ddfName` in the dictionary, shown as `header`; not copyable.
  DDicoBase(CString ddfName, CString header) : m_ddfName(std::move(ddfName)), m_header(std::move(header)) {}
  DDicoBase(const DDicoBase&) = delete;
  DDicoBase& operator=(const DDicoBase&) = delete;
  virtual ~DDicoBase() = default;

  // The item's DDF name, its header (Windows-1252) in the user-interface language in use and
  // its attribute word (kDicoAttr... bits).
  const CString& GetDDFName() const { return m_ddfName; }
  const CString& GetHeader() const { return m_header.Get(); }
  // The header shown while the user-interface language is `language`; false, changing nothing,
  // when that language has one already.
  bool AddHeader(LANGID language, CString header) { return m_header.Add(language, std::move(header)); }
  DWORD GetAttributes() const { return m_attributes; }
  void SetAttributes(DWORD attributes) { m_attributes = attributes; }

  // eDicoRubric or eDicoVariable.
  virtual int GetItemKind() const = 0;
  // Index into the variable picker's image list.
  virtual int GetItemImage() const = 0;

  // Browsing: the first child in `mode` (eDicoBrowse: the variables in dictionary order), then
  // each next sibling; null at the end.
  virtual DDicoBase* GetFirstChild(int mode) const;
  DDicoBase* GetNextItem() const { return m_next; }

  // Country marks: an item without marks is for every country; otherwise only for those listed.
  bool IsForCountry(const CString& country) const;
  void AddCountry(CString country) { m_countries.push_back(std::move(country)); }
  bool IsForGlobalMacros() const { return m_forGlobalMacros; }
  void SetForGlobalMacros(bool forGlobalMacros) { m_forGlobalMacros = forGlobalMacros; }

 private:
  friend class DRubric;
  void LinkNext(DDicoBase* next) { m_next = next; }

  CString m_ddfName;
  DLanguageText m_header;
  DWORD m_attributes = 0;
  DDicoBase* m_next = nullptr;
  std::vector<CString> m_countries;
  bool m_forGlobalMacros = false;
};
