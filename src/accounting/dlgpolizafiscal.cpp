/*
 * Gives the base window its name and answers its XML hook with a notice.
 */
#include "dlgpolizafiscal.h"

#include "shell/opciones.h"

dlgPolizaFiscal::dlgPolizaFiscal(wxWindow* parent) : dlgArchivoSat(parent, "Polizas", false) {}

void dlgPolizaFiscal::OnXml() { AvisoNoDisponible(wxString::FromUTF8("Pólizas SAT")); }
