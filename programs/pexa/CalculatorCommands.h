// The calculators over the current layer's figures (commands 21075 to 21077): each
// runs its dialog on the layer's width and used length and keeps nothing.
#pragma once

namespace pexa {

class CMainFrame;

void FabricCalcBody(CMainFrame& frame);
void DozenLengthCalcBody(CMainFrame& frame);
void YardsPerDozenCalcBody(CMainFrame& frame);

}  // namespace pexa
