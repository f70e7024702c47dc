#pragma once

#include <QDialog>

class TF_Erro;
class TDataModule_Library;

// The library-wide single instances, created by the start-up block and released by LibExit.
extern TF_Erro* F_Erro;
extern TDataModule_Library* DataModule_Library;
// The most recently created report window; nothing reads it once it has been shown.
extern QDialog* F_RFluxoCaixaDiarioRealizado;
