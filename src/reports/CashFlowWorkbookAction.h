#pragma once

class CashFlowRun;
class TF_Preview;

// Offers the laid-out report as a workbook from the preview's popup menu. The preview's pages are
// finished first, so the movements the workbook reads again are the ones on screen.
void offerCashFlowWorkbook(TF_Preview& preview, CashFlowRun& run);
