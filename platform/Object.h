// The framework's root class with run-time class information: IsKindOf, and CreateObject for
// classes declared dynamically creatable. Declared with DECLARE_DYNAMIC / DECLARE_DYNCREATE in
// the class and IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE beside its definition.
#pragma once

#include "platform/Win32Types.h"

class CObject;

struct ORVA_EXPORT CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class, or null when it is not dynamically creatable.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // The class registered under `className` by IMPLEMENT_DYNCREATE, or null.
  static const CRuntimeClass* FromName(LPCSTR className);
};

namespace orva::detail {
// Makes a class findable by name; IMPLEMENT_DYNCREATE registers each creatable class.
struct ORVA_EXPORT RuntimeClassRegistration {
  explicit RuntimeClassRegistration(const CRuntimeClass& runtimeClass);
};
}  // namespace orva::detail

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)              \
 public:                                         \
  static const CRuntimeClass class##class_name;  \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, create)                          \
  const CRuntimeClass class_name::class##class_name = {#class_name, int(sizeof(class_name)),  \
                                                       0xFFFF, create,                        \
                                                       RUNTIME_CLASS(base_class_name)};       \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                           \
  CObject* class_name::CreateObject() { return new class_name; }                   \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, class_name::CreateObject)   \
  static const orva::detail::RuntimeClassRegistration                              \
      kRuntimeClassRegistration##class_name(class_name::class##class_name);

class ORVA_EXPORT CObject {
 public:
  static const CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};
