// The banking supervisor's catalogues (Prevención > "Catalogos CNBV"): a
// read-only viewer of the five lists the money-laundering reports key their
// fields by (localities, operation types, instruments, currencies and
// economic activities). Each tool replaces the table with one catalogue,
// read from its own function; the table's columns keep the same plain
// titles whatever the catalogue, since what they hold is the database's.
// It opens on the localities. Nothing is written and nothing exported.
#pragma once

#include "shell/reporte_frame.h"

class dlgCatalogosPLD : public ReportFrame {
 public:
  enum {
    kIdLocalidades = 0,
    kIdTipoOperacion = 1,
    kIdInstrumentos = 2,
    kIdMonedas = 3,
    kIdActividades = 4,
    kIdAyuda = 6,
  };
  explicit dlgCatalogosPLD(wxWindow* parent);

  // The catalogue the table shows (one of the tools' ids).
  int Catalogo() const { return catalogo_; }
  // Replaces the table with the catalogue of tool `id`.
  void OnCatalogo(int id);

 protected:
  SqlCall Call() override;
  void LoadRows(PGresult*& result) override;

 private:
  int catalogo_ = kIdLocalidades;
};
