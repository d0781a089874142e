// CObject: the common base of the persistent model classes, with a run-time class name.
#pragma once

struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;
  // True when this class is `base` or derives from it.
  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* cls) const;

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(name) (&name::class##name)

// Declares and defines the run-time class of a class derived from CObject.
#define DECLARE_DYNAMIC(name)                                   \
 public:                                                        \
  static const CRuntimeClass class##name;                       \
  const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(name, base)                                        \
  const CRuntimeClass name::class##name = {#name, RUNTIME_CLASS(base)};     \
  const CRuntimeClass* name::GetRuntimeClass() const { return RUNTIME_CLASS(name); }
