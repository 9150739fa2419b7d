// Choosing a file to read or a name to save under.
#pragma once

#include <wx/string.h>

class wxWindow;

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // An existing file; empty when cancelled.
  virtual wxString ChooseOpen(wxWindow* parent, const wxString& message, const wxString& wildcard) = 0;
  // A name to save under; asks before overwriting an existing file; empty
  // when cancelled.
  virtual wxString ChooseSave(wxWindow* parent, const wxString& message,
                              const wxString& defaultName, const wxString& wildcard) = 0;
};

FileChooser& GetFileChooser();
void SetFileChooser(FileChooser* chooser);
