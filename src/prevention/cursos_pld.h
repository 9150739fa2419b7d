// "Cursos y capacitaciones": the prevention training courses and events of
// a branch (or of all) that start in a year, the way in to the course's
// editor ("Curso y/o capacitacion") for a new course or the chosen one,
// and the regulator's training file ("cursos.icc", composed by the
// database, written in UTF-8 to a file the officer names).
//
// Every fill forgets the chosen row, and every command reads the id of the
// chosen row when it runs: a refill never turns a command on another
// course.
#pragma once

#include <wx/dialog.h>

#include "data/records/pld.h"
#include "shell/reporte_frame.h"

class wxCheckBox;
class wxDateEvent;
class wxDatePickerCtrl;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

// The course kinds in the order of the "Tipo:" list; a course's type is
// its entry's position.
const std::vector<wxString>& TiposCursoPLD();

// One course: -1 a new one, otherwise the course's id (an id no longer on
// the server starts a new course).
class dlgCursoPLD : public wxDialog {
 public:
  dlgCursoPLD(wxWindow* parent, int id);
  ~dlgCursoPLD() override;

  enum { kIdGuardar = 10006, kIdInicio = 10007, kIdFin = 10008, kIdTipo = 10009, kIdAyuda = 10010 };
  // "Total de personas:" takes a number of at most six digits.
  static constexpr int kDigitosPersonas = 6;

  CursoPLD curso;
  wxOwnerDrawnComboBox* cbTipo = nullptr;
  wxTextCtrl* txtTipoClave = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxDatePickerCtrl* dpInicio = nullptr;
  wxDatePickerCtrl* dpFin = nullptr;
  wxTextCtrl* txtAreas = nullptr;
  wxTextCtrl* txtPersonas = nullptr;
  wxCheckBox* chkEfectuado = nullptr;
  wxTextCtrl* txtDocumento = nullptr;

  void OnGuardar(wxCommandEvent& event);
  // The type chosen, and a picker's date, go into the course as soon as
  // they change (the save reads them again).
  void OnTipo(wxCommandEvent& event);
  void OnFechaInicio(wxDateEvent& event);
  void OnFechaFin(wxDateEvent& event);

 private:
  void TomaFecha(wxDatePickerCtrl* picker, bool inicio);
};

class dlgCursoPLDGrid : public ReportFrame {
 public:
  explicit dlgCursoPLDGrid(wxWindow* parent);

  enum {
    kIdNuevo = 1, kIdActualizar = 2, kIdEditar = 3, kIdSucursal = 5, kIdEjercicio = 6, kIdAyuda = 7,
    kIdLayout = 8
  };
  // Recording a course needs this module besides the list's own.
  static constexpr int kModuloNuevo = 511;

  // Lists the courses for the filters as they are now; no row stays chosen.
  void Llena();
  // The id in the chosen row (0 when no row is chosen).
  int CursoElegido() const;

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);

 private:
  void Edita(int id);
};
