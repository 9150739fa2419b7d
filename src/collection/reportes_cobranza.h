// The collection reports (Cobranza > Reportes), each a report frame over one
// stored function, with the member key boxes of the collection windows:
//
// - dlgCarteraVencidaGrid, "Cartera Mora": the loans in arrears at a date
//   (rcarteravencida), "carteramora.pdf" and "carteramora.csv";
// - dlgCobranzaEsperada, "Cobranza Esperada": what fell due in a period,
//   what was paid of it, the interest waived of it ("Bonificado", beside
//   the payments it lowers what is owed with) and what is still owed
//   (rcobranzaesperada), negative amounts in red, "cobranzaesperada.pdf"
//   and ".csv";
// - dlgRGestion, "Reporte de gestion de cobranza": the collection actions of
//   a period (rgestion), "gestion.pdf" and "gestion.csv".
//
// Nothing is asked until " F2-Actualizar"; the PDF and the "|" file export
// the rows of the last refresh, the PDF's title the filters at the time of
// printing.
#pragma once

#include "shell/reporte_frame.h"

class dlgCarteraVencidaGrid : public ReportFrame {
 public:
  explicit dlgCarteraVencidaGrid(wxWindow* parent);
  enum { kIdSucursal = 10008, kIdFecha = 10009, kIdProducto = 10010, kIdClasificacion = 10011,
         kIdGestor = 10012, kIdDeLaClave = 10013, kIdALaClave = 10014, kIdAyuda = 10015 };
};

class dlgCobranzaEsperada : public ReportFrame {
 public:
  explicit dlgCobranzaEsperada(wxWindow* parent);
  enum { kIdSucursal = 10008, kIdProducto = 10009, kIdClasificacion = 10010, kIdGestor = 10011,
         kIdDeLaClave = 10012, kIdALaClave = 10013, kIdFechaInicial = 10014, kIdFechaFinal = 10015,
         kIdAgrupar = 10016, kIdAyuda = 10017 };
};

class dlgRGestion : public ReportFrame {
 public:
  explicit dlgRGestion(wxWindow* parent);
  enum { kIdSucursal = 10008, kIdGestor = 10009, kIdFechaInicial = 10010, kIdFechaFinal = 10011,
         kIdDeLaClave = 10012, kIdALaClave = 10013, kIdAyuda = 10014, kIdCodigoAccion = 10015 };
};
