/*
 * Hands a path to the current file opener and, for a status other than kOpened, turns that status
 * into a single error box over the caller's window and returns false.
 */
#include "abrir_archivo.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "shell_open.h"

bool OpenWithShell(const wxString& path, wxWindow* parent) {
  const OpenResult result = GetFileOpener().Open(path);
  if (result.status == OpenResult::kOpened) return true;
  wxFileName name(path);
  // A relative path is resolved against the current directory for the message alone; the opener
  // received it as given.
  name.MakeAbsolute();
  wxString text;
  switch (result.status) {
    case OpenResult::kMissing:
      text = "No existe el archivo:\n" + name.GetFullPath();
      break;
    case OpenResult::kNoProgram:
      text = "No hay un programa para abrir el archivo:\n" + name.GetFullPath();
      break;
    default:
      text = "No se pudo abrir el archivo:\n" + name.GetFullPath();
      if (!result.detail.empty()) text += "\n" + result.detail;
      break;
  }
  wxMessageBox(text, "Error", wxOK | wxICON_ERROR, parent);
  return false;
}
