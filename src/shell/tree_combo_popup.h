// A tree control serving as the drop-down part of a combo control: the
// selection follows the mouse over the labels and a click on a label
// chooses that item and closes the popup.
#pragma once

#include <wx/combo.h>
#include <wx/treectrl.h>

class TreeComboPopup : public wxTreeCtrl, public wxComboPopup {
 public:
  wxTreeItemId value;
  wxTreeItemId clickedItem;

  bool Create(wxWindow* parent) override;
  wxWindow* GetControl() override { return this; }
  void SetStringValue(const wxString& text) override;
  wxString GetStringValue() const override;

  void OnMotion(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);

 private:
  wxTreeItemId OnLabel(const wxPoint& pos);
  wxTreeItemId FindLabel(const wxTreeItemId& from, const wxString& text);
};
