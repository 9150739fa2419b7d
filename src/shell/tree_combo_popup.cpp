/*
 * Keeps the combo's current item in step with the pointer and with text. Hovering and clicking
 * both go through OnLabel, which hit-tests the position, while SetStringValue searches the tree by
 * label. These paths write value, which GetStringValue turns back into text.
 */
#include "tree_combo_popup.h"

bool TreeComboPopup::Create(wxWindow* parent) {
  if (!wxTreeCtrl::Create(parent, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                          wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_LINES_AT_ROOT | wxSIMPLE_BORDER))
    return false;
  Bind(wxEVT_MOTION, &TreeComboPopup::OnMotion, this);
  Bind(wxEVT_LEFT_DOWN, &TreeComboPopup::OnLeftDown, this);
  return true;
}

wxTreeItemId TreeComboPopup::OnLabel(const wxPoint& pos) {
  int flags = 0;
  wxTreeItemId item = HitTest(pos, flags);
  if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMLABEL)) return item;
  return wxTreeItemId();
}

void TreeComboPopup::OnMotion(wxMouseEvent& event) {
  wxTreeItemId item = OnLabel(event.GetPosition());
  if (item.IsOk()) {
    SelectItem(item);
    value = item;
  }
  event.Skip();
}

void TreeComboPopup::OnLeftDown(wxMouseEvent& event) {
  wxTreeItemId item = OnLabel(event.GetPosition());
  if (item.IsOk()) {
    clickedItem = item;
    value = item;
    Dismiss();
  }
  event.Skip();
}

wxTreeItemId TreeComboPopup::FindLabel(const wxTreeItemId& from, const wxString& text) {
  if (!from.IsOk()) return wxTreeItemId();
  // The hidden root is never a match. The search goes depth first, so of two equal labels the one
  // met first wins.
  if (from != GetRootItem() && GetItemText(from) == text) return from;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = GetFirstChild(from, cookie); child.IsOk(); child = GetNextChild(from, cookie)) {
    wxTreeItemId found = FindLabel(child, text);
    if (found.IsOk()) return found;
  }
  return wxTreeItemId();
}

void TreeComboPopup::SetStringValue(const wxString& text) {
  // No match clears value, so GetStringValue then gives an empty string.
  value = FindLabel(GetRootItem(), text);
  if (value.IsOk()) SelectItem(value);
}

wxString TreeComboPopup::GetStringValue() const {
  return value.IsOk() ? GetItemText(value) : wxString();
}
