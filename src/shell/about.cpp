/*
 * Builds an about dialog in two stages. Create makes the window and its controls, with most texts
 * still empty; ApplyInfo later copies the info members into the labels, wraps them to the
 * picture's width and refits the window. ApplyInfo uses the control pointers unchecked, so it must
 * come after Create, and later changes to the info members show only when it runs again.
 */
#include "about.h"

#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/platinfo.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxVeskoAbout, wxDialog);

wxVeskoAbout::wxVeskoAbout(wxWindow* parent, const wxString& caption, const wxSize& size) {
  Create(parent, caption, size);
}

bool wxVeskoAbout::Create(wxWindow* parent, const wxString& caption, const wxSize& size) {
  // Keeps command events of the dialog's controls from travelling on to the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, 10000, caption, wxDefaultPosition, size,
                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  CreateControls();
  // Fits the dialog to its controls and makes that its minimum, so the fitted size replaces the
  // `size` passed in. Centring follows because it depends on the final size.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void wxVeskoAbout::CreateControls() {
  auto* raiz = new wxBoxSizer(wxVERTICAL);
  SetSizer(raiz);

  panel = new wxPanel(this, 10001, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL);
  panel->SetBackgroundColour(*wxWHITE);
  raiz->Add(panel, 0, wxEXPAND);
  auto* columna = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(columna);

  // Holds the place above the texts until a picture is set.
  picture = new wxStaticBitmap(panel, wxID_ANY, wxNullBitmap);
  columna->Add(picture, 0, wxEXPAND);

  auto* rejilla = new wxGridBagSizer(0, 0);
  rejilla->SetEmptyCellSize(wxSize(10, 20));
  columna->Add(rejilla, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

  nameText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
  nameText->SetFont(wxFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Arial Narrow"));
  nameText->SetForegroundColour(wxColour(0, 0, 150));
  rejilla->Add(nameText, wxGBPosition(0, 0), wxGBSpan(1, 2), wxALIGN_BOTTOM | wxLEFT | wxRIGHT | wxTOP, 5);

  const wxFont negrita(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial");
  auto* etiqueta = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8("Versión: "));
  etiqueta->SetFont(negrita);
  etiqueta->SetForegroundColour(wxColour(192, 192, 192));
  rejilla->Add(etiqueta, wxGBPosition(1, 0), wxDefaultSpan, wxALIGN_RIGHT | wxLEFT | wxBOTTOM, 5);
  versionText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
  versionText->SetFont(negrita);
  versionText->SetForegroundColour(wxColour(192, 192, 192));
  rejilla->Add(versionText, wxGBPosition(1, 1), wxDefaultSpan, wxLEFT | wxRIGHT | wxBOTTOM, 5);

  noticeText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
  rejilla->Add(noticeText, wxGBPosition(2, 0), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);
  buildText = new wxStaticText(panel, wxID_ANY, wxEmptyString);
  rejilla->Add(buildText, wxGBPosition(3, 0), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);
  // Rows 2 and 3, the notice and the build text, share any spare height.
  rejilla->AddGrowableRow(2);
  rejilla->AddGrowableRow(3);
  columna->Add(5, 5, 0, wxALL, 5);

  raiz->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND);
  auto* botones = new wxStdDialogButtonSizer;
  // The standard id lets wxDialog close on a click without a handler here.
  botones->AddButton(new wxButton(this, wxID_OK, wxGetTranslation("&OK")));
  botones->Realize();
  raiz->Add(botones, 0, wxALIGN_RIGHT | wxALL, 5);

  // Set here so that the build text shows even before ApplyInfo runs.
  buildText->SetLabel(GetBuildInfo());
}

wxString wxVeskoAbout::GetBuildInfo() {
  return wxString::Format("wxWidgets %d.%d.%d-%s-Unicode build", wxMAJOR_VERSION, wxMINOR_VERSION,
                          wxRELEASE_NUMBER, wxPlatformInfo::Get().GetPortIdShortName());
}

void wxVeskoAbout::ApplyInfo() {
  SetTitle(wxString::Format("%s %s", "Acerca del", appName));
  nameText->SetLabel(appName);
  versionText->SetLabel(version);
  noticeText->SetLabel(notice);
  buildText->SetLabel(buildInfo.empty() ? GetBuildInfo() : buildInfo);
  // The 20 taken off is the grid's border of 10 on each side: a picture 400 wide wraps at 380.
  // Without a valid bitmap the control's own width counts, and a result of 0 or less skips the
  // wrapping.
  int ancho = (picture->GetBitmap().IsOk() ? picture->GetBitmap().GetWidth() : picture->GetSize().GetWidth()) - 20;
  if (ancho > 0) {
    versionText->Wrap(ancho);
    noticeText->Wrap(ancho);
    buildText->Wrap(ancho);
  }
  // Sizes are settled from the inside out, since the dialog's fit depends on the panel's.
  panel->Layout();
  panel->GetSizer()->Fit(panel);
  GetSizer()->Fit(this);
  Centre();
}
