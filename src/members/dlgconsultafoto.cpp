#include "dlgconsultafoto.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

#include "data/db.h"
#include "data/files.h"
#include "data/records/cliente.h"
#include "data/stored_files.h"
#include "formulario.h"

namespace {
constexpr int kAncho = 320;
constexpr int kAlto = 240;
}  // namespace

dlgConsultaFoto::dlgConsultaFoto(wxWindow* parent, long clienteid)
    : wxDialog(parent, wxID_ANY, "Consulta de Foto", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteId(clienteid) {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  SetSizer(raiz);
  auto* caja = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
  raiz->Add(caja, 1, 0, 0);
  foto = new wxStaticBitmap(caja->GetStaticBox(), wxID_STATIC, wxNullBitmap, wxDefaultPosition,
                            wxSize(kAncho, kAlto));
  caja->Add(foto, 0, wxEXPAND, 0);

  // Never another member's photo: the fetch removes any earlier file.
  const wxString archivo = WorkPath(kFotoLocal);
  if (wxFileExists(archivo)) wxRemoveFile(archivo);
  if (clienteId > 0) {
    try {
      fotoId = Cliente::ExportFoto(clienteId);
      TraceLine("ID " + std::to_string(fotoId));
    } catch (const AppError& e) {
      RollbackTransaction();
      fotoId = 0;
      wxMessageBox(e.Message(), "Error", wxOK | wxICON_ERROR, parent);
    }
    if (fotoId != 0) {
      // The stored photo may be a JPEG or a PNG under the fixed name; a
      // file that reads as neither leaves the picture empty.
      AseguraLectoresDeImagen();
      wxLogNull silencio;
      wxImage imagen;
      if (imagen.LoadFile(archivo, wxBITMAP_TYPE_ANY) && imagen.IsOk())
        foto->SetBitmap(wxBitmap(imagen.Scale(kAncho, kAlto, wxIMAGE_QUALITY_NORMAL)));
      else
        TraceLine("No se pudo leer la foto");
    }
  }
  Fit();
  SetMinSize(GetSize());
  Centre(wxBOTH);
}
