// Run-time class information and the registry of dynamically creatable classes.
#include "platform/Object.h"

#include <cstring>
#include <vector>

namespace {

// Answers questions about class ancestry by walking the m_pBaseClass links, and finds creatable
// classes by name in a list that registration objects fill. The list is a function-local static,
// so it exists even when a registration in another source file runs first.
std::vector<const CRuntimeClass*>& CreatableClasses() {
  static std::vector<const CRuntimeClass*> classes;
  return classes;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// A class counts as derived from itself. A null base gives FALSE, as the walk stops before
// comparing null.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* at = this; at; at = at->m_pBaseClass)
    if (at == base) return TRUE;
  return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  for (const CRuntimeClass* runtimeClass : CreatableClasses())
    if (className && std::strcmp(runtimeClass->m_lpszClassName, className) == 0) return runtimeClass;
  return nullptr;
}

namespace orva::detail {
RuntimeClassRegistration::RuntimeClassRegistration(const CRuntimeClass& runtimeClass) {
  CreatableClasses().push_back(&runtimeClass);
}
}  // namespace orva::detail
