#pragma once

class CashFlowRun;
class TF_Preview;

// Offers the report on screen as a workbook from the preview's popup menu, written from the rows
// its run read (see exportCashFlowWorkbook).
void offerCashFlowWorkbook(TF_Preview& preview, CashFlowRun& run);
