// The fabric set-up (command 21007): the fabric table, then the layer selector filled
// again with the fabrics in use, the selection kept while it is still one of them,
// the auxiliary view's bed kept within the current fabric's beds, every view fitted.
#pragma once

namespace pexa {

class CMainFrame;

void FabricSetUpBody(CMainFrame& frame);

}  // namespace pexa
