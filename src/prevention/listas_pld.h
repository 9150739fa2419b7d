// "Listas": the persons and companies of the institution's watch lists
// (listapld), filtered by list type and by the start of the name and
// surnames, with the way in to the person's editor ("Lista PLD Persona")
// for a new person or the chosen one, the delete and the printed list
// ("listapld.pdf", composed by the database).
//
// Every fill forgets the chosen row, and every command reads the id of the
// chosen row when it runs: a refill never turns a command on another
// person.
#pragma once

#include <wx/dialog.h>

#include "data/records/pld.h"
#include "shell/reporte_frame.h"

class wxOwnerDrawnComboBox;
class wxTextCtrl;

// The list types as the choices show them: the type's id, a blank and its
// name, in id order.
std::vector<wxString> TiposListaPLD();

// One person of a watch list: -1 a new one, otherwise the person's id (an
// id no longer on the server starts a new person).
class dlgListaPLD : public wxDialog {
 public:
  dlgListaPLD(wxWindow* parent, int id);
  ~dlgListaPLD() override;

  // No function key: the tool answers clicks only.
  enum { kIdGuardar = 10006, kIdTipo = 10008 };

  ListaPld persona;
  wxOwnerDrawnComboBox* cbTipo = nullptr;
  wxTextCtrl* txtNombre = nullptr;
  wxTextCtrl* txtPaterno = nullptr;
  wxTextCtrl* txtMaterno = nullptr;
  wxTextCtrl* txtRFC = nullptr;
  wxTextCtrl* txtAlias = nullptr;
  wxTextCtrl* txtDireccion = nullptr;

  void OnGuardar(wxCommandEvent& event);
};

class dlgPersonasExpuestas : public ReportFrame {
 public:
  explicit dlgPersonasExpuestas(wxWindow* parent);

  enum {
    kIdActualizar = 10005, kIdNuevo = 10006, kIdEditar = 10007, kIdEliminar = 10008,
    kIdAyuda = 10010, kIdPdf = 10012, kIdTipo = 10013, kIdNombre = 10014, kIdPaterno = 10015,
    kIdMaterno = 10016
  };

  // Lists the persons for the filters as they are now; no row stays chosen.
  void Llena();
  // The id in the chosen row (0 when no row is chosen).
  int PersonaElegida() const;

  void OnNuevo(wxCommandEvent& event);
  void OnEditar(wxCommandEvent& event);
  void OnEliminar(wxCommandEvent& event);

 private:
  void Edita(int id);
};
