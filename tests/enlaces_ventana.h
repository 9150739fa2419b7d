// What the tests of the windows' bindings share: the command a key sends,
// the small toolbar that carries a key box's search tool and the box
// beside it, a report window made fresh for each case, a click on the
// table and Enter pressed in a control.
#pragma once

#include <functional>
#include <wx/accel.h>
#include <wx/event.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include "table/table_control.h"

class ReportFrame;

// The command a key without modifiers sends in the window (-1: none).
inline int Tecla(wxWindow* w, int codigo) {
  const wxAcceleratorTable* t = w->GetAcceleratorTable();
  if (!t || !t->IsOk()) return -1;
  wxKeyEvent e(wxEVT_KEY_DOWN);
  e.m_keyCode = codigo;
  return t->GetCommand(e);
}

// The toolbar that carries a tool (a key box's own small toolbar).
inline wxToolBar* BarraDe(wxWindow* w, int herramienta) {
  if (auto* b = dynamic_cast<wxToolBar*>(w))
    if (b->FindById(herramienta)) return b;
  for (wxWindow* hijo : w->GetChildren())
    if (wxToolBar* b = BarraDe(hijo, herramienta)) return b;
  return nullptr;
}

// The key box beside a search tool.
inline wxTextCtrl* CajaDe(wxToolBar* barra) {
  for (wxWindow* w : barra->GetParent()->GetChildren())
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) return t;
  return nullptr;
}

// A report window of class V, made when the case runs.
template <class V>
std::function<ReportFrame*()> Abre() {
  return [] { return new V(nullptr); };
}

// A mouse event of the grid on a cell (or a label, row -1); true when
// something consumed it.
inline bool Clic(TableControl* grid, wxEventType tipo, int fila, int columna, bool* pasada = nullptr) {
  wxGridEvent e(grid->GetId(), tipo, grid, fila, columna);
  const bool consumido = grid->GetEventHandler()->ProcessEvent(e);
  if (pasada) *pasada = e.GetSkipped();
  return consumido;
}

// Enter (or keypad Enter) pressed in a control of the window.
inline bool Enter(wxWindow* control, int codigo = WXK_RETURN) {
  wxKeyEvent e(wxEVT_CHAR_HOOK);
  e.m_keyCode = codigo;
  e.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(e);
  return e.GetSkipped();
}
