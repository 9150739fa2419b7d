// The about box: a picture across the top, the product's name in large
// blue letters, the version, a notice line, a build line and an OK button.
#pragma once

#include <wx/dialog.h>

class wxStaticBitmap;
class wxStaticText;

class wxVeskoAbout : public wxDialog {
  wxDECLARE_DYNAMIC_CLASS(wxVeskoAbout);

 public:
  wxVeskoAbout() = default;
  wxVeskoAbout(wxWindow* parent, const wxString& caption, const wxSize& size);

  bool Create(wxWindow* parent, const wxString& caption, const wxSize& size);
  void CreateControls();
  // The toolkit's version and build flavour.
  static wxString GetBuildInfo();
  // Puts the four texts into the box, wraps them to the picture's width less
  // 20 pixels and fits the box.
  void ApplyInfo();

  wxWindow* panel = nullptr;
  wxStaticBitmap* picture = nullptr;
  wxStaticText* nameText = nullptr;
  wxStaticText* noticeText = nullptr;
  wxStaticText* versionText = nullptr;
  wxStaticText* buildText = nullptr;

  wxString appName;
  wxString version;
  wxString notice;
  wxString buildInfo;
};
