// "Cartas de cobranza": the loans the database proposes for a collection
// letter at today's date (scartascobranza), by branch, range of days late
// and member keys. The user ticks loans and asks for a letter: " Deudor"
// one to each debtor, " Aval" one to each guarantor of the loan, and their
// out-of-court versions. Each kind goes into one PDF of the working folder
// ("cartacobranzadeudor.pdf", "cartacobranzaaval.pdf",
// "cartacobranzadeudorex.pdf", "cartacobranzaavalex.pdf"), every letter from
// a new page with its own header and footer, as the database composes it
// (markup); a run first deletes the old "cc*.pdf" and "cca*.pdf" letter
// files of the working folder. " CSV" writes the list as
// "cartascobranza.csv" (ISO-8859-1, as every "|" export). The window writes
// nothing to the database, and touches no file but the program's own in its
// working folder.
#pragma once

#include "shell/reporte_frame.h"

class dlgCartasCobranza : public ReportFrame {
 public:
  explicit dlgCartasCobranza(wxWindow* parent);

  enum { kIdDeudor = 10005, kIdAval = 10006, kIdExtrajudicialDeudor = 10007, kIdExtrajudicialAval = 10008,
         kIdCsv = 10009, kIdActualizar = 10010, kIdSucursal = 10011, kIdRango = 10012, kIdFecha = 10013,
         kIdDeLaClave = 10014, kIdALaClave = 10015, kIdAyuda = 10016 };
  // Columns of the table.
  enum { kColPrestamo = 0, kColMarca = 1, kColDias = 2 };

  // A kind of letter: the call of its stored function (loan id, days late
  // and, for a guarantor's letter, the guarantor's id), whether it goes to
  // each guarantor, and its file.
  struct Carta {
    const char* llamada;
    bool aval;
    const char* archivo;
  };
  static const Carta kDeudor, kAval, kDeudorEx, kAvalEx;

  // Writes the letters of the ticked loans and opens the file; false (and a
  // box saying why) when there is none.
  bool Cartas(const Carta& carta);
};
