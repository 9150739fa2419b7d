// What the tests of the windows' bindings share: the command a key sends,
// the small toolbar that carries a key box's search tool and the box
// beside it, and a report window made fresh for each case.
#pragma once

#include <functional>
#include <wx/accel.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/window.h>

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
