// The period reports for the supervision committee and for the CNBV
// (Contabilidad > Reportes federación and Reportes CNBV), each over one
// stored function of a branch or every branch ("<CONSOLIDADO>"), an
// exercise and a month (the period):
//
// - dlgRCaptacionComite: savings and term contracts for the committee
//   (rcaptacioncomite, 16 columns), "captacioncomite.csv";
// - dlgRCaptacionCNBV: the same contracts in the CNBV's shape
//   (rcaptacioncnbv, 18 columns), "captacioncnbv.csv";
// - dlgRCaptacionSocial: the members' social capital contributions for the
//   committee (rcaptacionsocial, 8 columns), "captacionsocial.csv";
// - dlgRCaptacionSocialCNBV: social capital per member in the CNBV's shape
//   (rcaptacionsocialcnbv, 22 columns), "captacionsocialcnbv.csv";
// - dlgRCarteraCNBV: the loan portfolio loan by loan for the CNBV
//   (rcarteracnbv, 40 columns), "carteracnbv.csv";
// - dlgRCarteraComite: the loan portfolio for the committee
//   (rcarteracomite, 36 columns), "carteracomite.csv".
//
// The six differ only in the values of one table: title, command ids, call,
// table size, columns and file. The table shows every value exactly as the
// database writes it and the "|" file carries the same texts under the
// body's own column names. Exercise and period open at today's year and
// month; they are read as whole numbers (letters are refused), and a year
// outside 1900-2100 or a month outside 1-12 is refused by the window before
// anything is asked of the server.
#pragma once

#include <vector>

#include "shell/reporte_frame.h"

class ReportePeriodo : public ReportFrame {
 public:
  // The exercise and period boxes: ids no tool of these windows uses.
  enum { kIdEjercicio = 10011, kIdPeriodo = 10012 };

  struct Columna {
    const char* tabla;    // the table's title
    const char* archivo;  // the header's field
    int ancho = 100;      // pixels
  };
  // What one window states for itself.
  struct Forma {
    const char* titulo;
    // The CNBV windows number their tools one above the committee's.
    int idCSV, idActualizar, idSucursal, idAyuda;
    const char* llamada;  // "select * from f(%i, %i, %i);": branch, exercise, period
    wxSize tamano;
    const char* archivo;
    std::vector<Columna> columnas;
    TextEncoding codificacion = TextEncoding::Latin1;  // the file's
    // The file's whole header, UTF-8, used as written in place of the one
    // the columns' names make; several lines are joined by "\r\n" inside
    // it (the writer ends the last). None: the columns' names.
    const char* encabezado = nullptr;
  };

  ReportePeriodo(wxWindow* parent, const Forma& forma);
};

// The exercise and period boxes of a month's report, opening on today's
// year and month: boxes of 6 and 4 characters with their frame and
// padding, so that the 5 and 3 characters they take read whole (the
// frame's plain text filter gives the characters alone and cuts them).
ReportFilter FiltroEjercicio(int id);
ReportFilter FiltroPeriodo(int id);
// The exercise and the period the boxes hold, refused (AppError) when they
// are not a year 1900-2100 and a month 1-12.
int EjercicioDelReporte(const ReportFrame& f, int idEjercicio);
int PeriodoDelReporte(const ReportFrame& f, int idPeriodo);
// The same test of a number already read, for windows of their own boxes.
int EjercicioValido(long long ejercicio);
int PeriodoValido(long long periodo);

class dlgRCaptacionComite : public ReportePeriodo {
 public:
  explicit dlgRCaptacionComite(wxWindow* parent);
};

class dlgRCaptacionCNBV : public ReportePeriodo {
 public:
  explicit dlgRCaptacionCNBV(wxWindow* parent);
};

class dlgRCaptacionSocial : public ReportePeriodo {
 public:
  explicit dlgRCaptacionSocial(wxWindow* parent);
};

class dlgRCaptacionSocialCNBV : public ReportePeriodo {
 public:
  explicit dlgRCaptacionSocialCNBV(wxWindow* parent);
};

class dlgRCarteraCNBV : public ReportePeriodo {
 public:
  explicit dlgRCarteraCNBV(wxWindow* parent);
};

class dlgRCarteraComite : public ReportePeriodo {
 public:
  explicit dlgRCarteraComite(wxWindow* parent);
};
