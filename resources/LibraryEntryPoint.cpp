// The library's load and unload hooks: when the shared library is loaded, its resources are
// added to its module, the module joins the resource chain as an extension module and the
// default catalogue is built; when it is unloaded, the catalogue is destroyed and the module
// leaves the chain. It is the entry point of the library, as DllMain is of a DLL.
#include <memory>
#include <new>

#include "platform/Resources.h"
#include "relations/Catalogue.h"
#include "resources/LibraryResources.h"

namespace {

class CLibraryEntryPoint {
 public:
  CLibraryEntryPoint() {
    orva::AddLibraryResources(orva::LibraryModule());
    AfxInitExtensionModule(m_extensionModule, orva::LibraryModule().Handle());
    try {
      m_dynLinkLibrary = std::make_unique<CDynLinkLibrary>(m_extensionModule);
    } catch (const std::bad_alloc&) {
      // As the entry point does: without its CDynLinkLibrary the module stays out of the chain.
    }
    InitORVAFilters();
  }
  ~CLibraryEntryPoint() { ExitORVAFilters(); }
  CLibraryEntryPoint(const CLibraryEntryPoint&) = delete;
  CLibraryEntryPoint& operator=(const CLibraryEntryPoint&) = delete;

 private:
  AFX_EXTENSION_MODULE m_extensionModule;
  std::unique_ptr<CDynLinkLibrary> m_dynLinkLibrary;
};

const CLibraryEntryPoint kEntryPoint;

}  // namespace
