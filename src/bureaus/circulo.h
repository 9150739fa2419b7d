// The Círculo de Crédito files for persons ("Reporte para circulo de credito
// PF", command 41) and companies ("Reporte para circulo credito PM",
// command 42), opened by their command ids only. For a branch (or all of
// them) and a cut-off date each window lists the rows its stored function
// composes (rcirculof, 92 fields; rcirculom, 102), writes them as the "|"
// file "circulof.csv" / "circulom.csv" that opens at once, and, through a
// command that no tool or key sends, saves the XML file the database
// composes whole (rcirculofxml, rcirculomxml) where the user chooses.
#pragma once

#include "shell/reporte_frame.h"

// The ids both windows share.
struct CirculoIds {
  enum { kIdCsv = 10005, kIdActualizar = 10006, kIdSucursal = 10007 };
};

class dlgCirculoF : public ReportFrame, public CirculoIds {
 public:
  explicit dlgCirculoF(wxWindow* parent);
  enum { kIdFecha = 10009, kIdAyuda = 10010, kIdXml = 10011 };
};

// The filter row opens with two blank cells; the date picker, help and XML
// ids are one lower than the persons'.
class dlgCirculoM : public ReportFrame, public CirculoIds {
 public:
  explicit dlgCirculoM(wxWindow* parent);
  enum { kIdFecha = 10008, kIdAyuda = 10009, kIdXml = 10010 };
};
