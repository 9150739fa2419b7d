// What the tax authority's electronic-accounting windows share ("Catalogo
// SAT", "Balanza SAT", "Polizas SAT"): an exercise, a month and a " XML"
// tool that writes the authority's file for them.
//
// The tool reads the exercise and the month strictly before anything else:
// a text that is not a whole number, a year outside 1900-9999 or a month
// the file does not have is refused in an "Error" box, and nothing is sent
// and no file touched. Then it proposes a name (the institution's RFC, the
// exercise, the month with two digits and the file's code, ".xml"), asks
// for the file (asking before overwriting one; Cancel does nothing) and
// has the database compose the XML. The file is replaced only once the
// text is at hand: the server's refusal is shown in an "Error" box and an
// earlier file stays as it was. The window stays open for another file.
#pragma once

#include <functional>
#include <wx/dialog.h>

class wxCheckBox;
class wxTextCtrl;
class wxToolBar;

class dlgArchivoSat : public wxDialog {
 public:
  enum { kIdXml = 10001, kIdEjercicio = 10002, kIdPeriodo = 10003, kIdComplementaria = 10004 };

  wxToolBar* barra = nullptr;
  wxTextCtrl* txtEjercicio = nullptr;
  wxTextCtrl* txtPeriodo = nullptr;
  // Only in the windows whose file has a complementary kind.
  wxCheckBox* chkComplementaria = nullptr;

 protected:
  // `complementaria`: the window has the "Complementaría:" box.
  dlgArchivoSat(wxWindow* parent, const wxString& titulo, bool complementaria);

  // The " XML" tool.
  virtual void OnXml() = 0;

  // The file's rules: the last month it may be made for, and what the
  // "Error" box says of any other month.
  struct Archivo {
    int ultimoMes;
    const char* avisoMes;  // UTF-8, with %s for the month as typed
    wxString codigo;       // "CT", "BN", "BC"
    // Queries and writes the file (WriteCatalogoSatXml, WriteBalanzaSatXml).
    std::function<void(int ejercicio, int mes, const wxString& ruta)> escribe;
  };
  // The whole command for one kind of file.
  void GeneraArchivo(const Archivo& archivo);

 private:
  // The exercise and the month typed, or false after the "Error" box.
  bool LeePeriodo(const Archivo& archivo, int& ejercicio, int& mes);
};
