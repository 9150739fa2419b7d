// What the administration editors share: the one-tool toolbar
// " F10-Guardar", a titleless group box holding a grid of labels and
// controls, the accelerators, the "Registrar ?" question, the "Error" box
// after a rollback and the close after a save.
#pragma once

#include <wx/string.h>

#include "data/db.h"
#include "data/error.h"

class wxDialog;
class wxFlexGridSizer;
class wxNotebook;
class wxSizer;
class wxToolBar;
class wxWindow;

constexpr int kIdGuardarEditor = 10005;

class MarcoEditor {
 public:
  // Toolbar and group box of `dialogo`, the box's grid `columnas` wide. A
  // notebook, when asked for, goes below the box and takes the rest.
  MarcoEditor(wxDialog* dialogo, int columnas, int idGuardar = kIdGuardarEditor, bool conLibro = false);

  wxWindow* marco() const { return marco_; }
  wxFlexGridSizer* rejilla() const { return rejilla_; }
  wxNotebook* libro() const { return libro_; }
  wxToolBar* barra() const { return barra_; }

  void Etiqueta(const wxString& texto);
  void Control(wxWindow* w);
  void Control(wxSizer* s);
  template <class W>
  W* Par(const wxString& etiqueta, W* w) {
    Etiqueta(etiqueta);
    Control(w);
    return w;
  }
  void Vacio();
  void FinDeFila();
  void FilaVacia();

  // Fits the dialog to the screen, centres it and sets F10 and F1.
  void Termina(int idAyuda);

 private:
  wxDialog* dialogo_;
  int columnas_;
  int idGuardar_;
  int celdas_ = 0;
  wxToolBar* barra_ = nullptr;
  wxWindow* marco_ = nullptr;
  wxFlexGridSizer* rejilla_ = nullptr;
  wxNotebook* libro_ = nullptr;
};

class wxTextCtrl;
// A box's text as a record takes it: upper case, cut to `maximo` characters
// (a paste may bring more than a multi-line box lets a person type).
wxString TextoLimitado(const wxTextCtrl* t, size_t maximo);

// "Registrar ?" in a "Pregunta" box: true on Yes.
bool ConfirmaRegistro(wxWindow* ventana);
// Rollback, then the text in an "Error" box.
void ErrorDeEditor(wxWindow* ventana, const wxString& texto);
// "Registro Exitoso" in an "Información" box.
void RegistroExitoso();
// Inserts the record when it is new, else updates it, in one transaction.
// A failure leaves the record as it was before the attempt, so that a
// second F10 tries again with what the window holds, and goes on to the
// caller's "Error" box.
template <class Registro>
void GuardaRegistro(Registro& registro) {
  Registro antes;
  antes = registro;
  try {
    BeginTransaction();
    if (registro.isNew)
      registro.Insert();
    else
      registro.Update();
    CommitTransaction();
  } catch (const AppError&) {
    registro = antes;
    throw;
  }
  registro.isNew = false;
}
// An editor that cannot open: the "Error" box, before the window shows.
void NoAbre(wxWindow* padre, const wxString& texto);
