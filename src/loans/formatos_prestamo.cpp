/*
 * Turns a document descriptor and a chosen loan into a PDF. PrintLoanForm deletes earlier output,
 * reads the loan's group and request number into a Contexto, settles the route and runs PorLlenado
 * or PorMarcado inside MakeAndOpenForm; both return the name of the file to open. Either one works
 * through a list of Parte, and Llamada builds the query for each. Query answers sit in one shared
 * result, so values are copied out before ClearResult and before the next query. Failures travel
 * up as AppError, and PrintLoanForm turns them into a rollback and a box.
 */
#include "formatos_prestamo.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <memory>
#include <vector>

#include "data/db.h"
#include "data/error.h"
#include "data/files.h"
#include "data/records/prestamo.h"
#include "data/text.h"
#include "forms/form_filler.h"
#include "pdf/pdf_document.h"
#include "shell/formatos.h"
#include "shell/report.h"

// In each descriptor the placeholders of a call must agree in number, order and type with the
// ArgumentosForma beside it, because Llamada passes exactly those values. Here both routes work
// per member and write the same file name.
const DocumentoPrestamo kSolicitudPrestamo = {
    "solicitudprestamo",
    "SELECT * FROM fsolicitudprestamotipoformato();",
    "SELECT * FROM fsolicitudprestamo(%li,%i);",
    ArgumentosForma::PrestamoSucursal,
    FormaLlenado::PorIntegrante,
    "si",
    "solicitudprestamof.pdf",
    "SELECT * FROM fsolicitudprestamoxml(%li,%i);",
    ArgumentosForma::PrestamoSucursal,
    false,
    true,
    "solicitudprestamof.pdf",
};

// With llamadaTipo null the markup route is taken without asking the database, so the null
// llamadaDatos and salida are not used.
const DocumentoPrestamo kTablaIndividual = {
    "tablaindividual", nullptr, nullptr, ArgumentosForma::Prestamo, FormaLlenado::Unica, nullptr, nullptr,
    "SELECT * FROM ftablaindividualxml(%li);", ArgumentosForma::Prestamo, true, true, "tablaindividual.pdf",
};

// The two routes take different arguments: the data call needs the loan, the branch and the
// layout, the markup call the loan alone.
const DocumentoPrestamo kPagareIndividual = {
    "pagareindividual",
    "SELECT * FROM fpagareindividualtipoformato();",
    "SELECT * FROM fpagareindividual(%li,%i,%i);",
    ArgumentosForma::PrestamoSucursalUno,
    FormaLlenado::PorIntegrante,
    "pi",
    "pagareindividualf.pdf",
    "SELECT * FROM fpagareindividualxml(%li);",
    ArgumentosForma::Prestamo,
    true,
    true,
    "pagareindividualf.pdf",
};

const DocumentoPrestamo kContratoIndividual = {
    "contratoindividual",
    "SELECT * FROM fcontratoindividualtipoformato();",
    "SELECT * FROM fcontratoindividual(%li,%i,%i);",
    ArgumentosForma::PrestamoSucursalUno,
    FormaLlenado::Unica,
    nullptr,
    "contratoindividualf.pdf",
    "SELECT * FROM fcontratoindividualxml(%li);",
    ArgumentosForma::Prestamo,
    true,
    false,
    "contratoindividualf.pdf",
};

// Only the fill route goes guarantor by guarantor; the markup route makes a single call for the
// loan.
const DocumentoPrestamo kVerificacion = {
    "verificacion",
    "SELECT * FROM fverificaciontipoformato();",
    "SELECT * FROM fverificacion(%li,%li,%li);",
    ArgumentosForma::PrestamoAval,
    FormaLlenado::PorAval,
    "ver",
    "verificacionf.pdf",
    "SELECT * FROM fverificacionxml(%li);",
    ArgumentosForma::Prestamo,
    true,
    false,
    "verificacionf.pdf",
};

const DocumentoPrestamo kCheckListPrestamo = {
    "checklistprestamo",
    "SELECT * FROM fchecklistprestamotipoformato();",
    "SELECT * FROM fchecklistprestamo(%li);",
    ArgumentosForma::Prestamo,
    FormaLlenado::Unica,
    nullptr,
    "checklistprestamof.pdf",
    "SELECT * FROM fchecklistprestamoxml(%li);",
    ArgumentosForma::Prestamo,
    false,
    false,
    "checklistprestamof.pdf",
};

// The two routes write different file names here, which is why PrintLoanForm deletes salida and
// salidaMarcado separately.
const DocumentoPrestamo kSolicitudPrestamoGrupal = {
    "solicitudprestamogrupal",
    "SELECT * FROM fsolicitudprestamogrupaltipoformato();",
    "SELECT * FROM fsolicitudprestamogrupal(%i,%i,%li);",
    ArgumentosForma::Grupo,
    FormaLlenado::Unica,
    nullptr,
    "solicitudprestamogrupalf.pdf",
    "SELECT * FROM fsolicitudprestamogrupalxml(%i,%i,%li);",
    ArgumentosForma::Grupo,
    true,
    false,
    "solicitudf.pdf",
};

const DocumentoPrestamo kTablaGrupal = {
    "tablagrupal", nullptr, nullptr, ArgumentosForma::Grupo, FormaLlenado::Unica, nullptr, nullptr,
    "SELECT * FROM ftablagrupalxml(%i,%i,%li);", ArgumentosForma::Grupo, true, false, "tablagrupal.pdf",
};

const DocumentoPrestamo kPagareGrupal = {
    "pagaregrupal",
    "SELECT * FROM fpagaregrupaltipoformato();",
    "SELECT * FROM fpagaregrupal(%i,%i,%li);",
    ArgumentosForma::Grupo,
    FormaLlenado::Unica,
    nullptr,
    "pagaregrupalf.pdf",
    "SELECT * FROM fpagaregrupalxml(%i,%i,%li);",
    ArgumentosForma::Grupo,
    true,
    false,
    "pagaregrupalf.pdf",
};

const DocumentoPrestamo kContratoGrupal = {
    "contratogrupal",
    "SELECT * FROM fcontratogrupaltipoformato();",
    "SELECT * FROM fcontratogrupal(%i,%i,%li);",
    ArgumentosForma::Grupo,
    FormaLlenado::Unica,
    nullptr,
    "contratogrupalf.pdf",
    "SELECT * FROM fcontratogrupalxml(%i,%i,%li);",
    ArgumentosForma::Grupo,
    true,
    false,
    "contratogrupalf.pdf",
};

namespace {

// CajaError compares against this text to choose its buttons, so throw this constant and not a
// copy with other wording.
const char* const kErrorFormato = "Error al generar formato, Verifique !!!";

void Borra(const wxString& nombre) {
  if (wxFileExists(nombre)) wxRemoveFile(nombre);
}

// One member loan of the document, or one guarantor of the verification.
struct Parte {
  long prestamoId = 0;
  long avalId = 0;
  long clienteId = 0;
  wxString quien;  // "el socio X NOMBRE", "el aval NOMBRE"
};

// What the calls of a run take.
struct Contexto {
  // Both references point at PrintLoanForm's own arguments, so a Contexto must not outlive that
  // call.
  const DocumentoPrestamo& doc;
  const PrestamoElegido& elegido;
  // Zero until LeePrestamo fills them; the group calls, Integrantes and the member file names
  // depend on both.
  int grupoId = 0;
  long noSolicitud = 0;
};

// Picks the values by args, not by the text of formato. With Grupo, branch 2, group 15 and request
// 42, "ftablagrupalxml(%i,%i,%li)" becomes "ftablagrupalxml(2,15,42)".
SqlCall Llamada(const char* formato, ArgumentosForma args, const Contexto& c, const Parte& p) {
  switch (args) {
    case ArgumentosForma::Prestamo:
      return Sql(formato, p.prestamoId);
    case ArgumentosForma::PrestamoSucursal:
      return Sql(formato, p.prestamoId, c.elegido.sucursalId);
    case ArgumentosForma::PrestamoSucursalUno:
      return Sql(formato, p.prestamoId, c.elegido.sucursalId, 1);
    case ArgumentosForma::PrestamoAval:
      return Sql(formato, p.prestamoId, p.avalId, p.clienteId);
    case ArgumentosForma::Grupo:
      return Sql(formato, c.elegido.sucursalId, c.grupoId, c.noSolicitud);
  }
  // Reached only by a value outside the enum; it gives every path a return.
  return Sql(formato, p.prestamoId);
}

// A step's failure names the member or guarantor it stopped at.
AppError EnParte(const wxString& texto, const Parte& p) {
  // Single forms leave quien empty, so their message goes out unchanged and CajaError can still
  // recognise kErrorFormato.
  if (p.quien.empty()) return AppError(texto);
  return AppError(texto + "\n\n" + wxString::FromUTF8("Se detuvo en ") + p.quien + ".");
}

// Empty fields are left out together with their space: key "123", name "ANA" and loan 57 give "el
// socio 123 ANA (préstamo 57)", and with no key it reads "el socio ANA (préstamo 57)".
wxString Socio(const wxString& clave, const wxString& nombre, long prestamoId) {
  wxString quien = "el socio";
  if (!clave.empty()) quien += " " + clave;
  if (!nombre.empty()) quien += " " + nombre;
  return quien + wxString::Format(wxString::FromUTF8(" (préstamo %ld)"), prestamoId);
}

// The loan's group and request number, read when the command runs.
void LeePrestamo(Contexto& c) {
  Prestamo p;
  p.prestamoid = static_cast<int>(c.elegido.prestamoId);
  p.LoadById();
  // isNew still set after the load means no such loan was found; going on would use group 0 and
  // request 0.
  if (p.isNew) throw AppError(wxString::Format(wxString::FromUTF8("No existe el préstamo %ld"), c.elegido.prestamoId));
  c.grupoId = p.grupoid;
  c.noSolicitud = p.nosolicitud;
}

// The member loans the document is made for: every member loan of the
// group for a member's loan of a group loan, each with its own id;
// otherwise the chosen loan.
std::vector<Parte> Integrantes(const Contexto& c) {
  std::vector<Parte> partes;
  if (!c.elegido.grupal) {
    Parte p;
    p.prestamoId = c.elegido.prestamoId;
    p.quien = Socio(c.elegido.clave, c.elegido.nombre, p.prestamoId);
    partes.push_back(p);
    return partes;
  }
  // The order by decides the page order of the joined document and the number each member file
  // gets in PorLlenado.
  const int n = ExecRead(Sql("select * from sintegrantesprestamo(%i,%li) order by prestamoid;", c.grupoId,
                             c.noSolicitud),
                         Echo::Bare);
  for (int i = 0; i < n; ++i) {
    Parte p;
    p.prestamoId = static_cast<long>(CellLong(i, 0));
    p.quien = Socio(CellString(i, 2), CellString(i, 3), p.prestamoId);
    partes.push_back(p);
  }
  ClearResult();
  return partes;
}

// Each part keeps the chosen loan's id and adds the guarantor's two ids, which the PrestamoAval
// arguments need. No rows gives an empty list, which PorLlenado treats as a failure.
std::vector<Parte> Avales(const Contexto& c) {
  std::vector<Parte> partes;
  const int n = ExecRead(Sql("select * from savalesverificacion(%li);", c.elegido.prestamoId), Echo::Bare);
  for (int i = 0; i < n; ++i) {
    Parte p;
    p.prestamoId = c.elegido.prestamoId;
    p.avalId = static_cast<long>(CellLong(i, 0));
    p.clienteId = static_cast<long>(CellLong(i, 1));
    p.quien = "el aval " + CellString(i, 2);
    partes.push_back(p);
  }
  ClearResult();
  return partes;
}

// The route the database gives the document: true to fill the template.
// A call without an answer is the form the database cannot compose.
bool RutaDeLlenado(const DocumentoPrestamo& doc) {
  const int filas = ExecRead(Sql(doc.llamadaTipo), Echo::Bare);
  // The tests run left to right, so the row count must be checked before any cell is read.
  const bool vacia = filas == 0 || CellIsNull(0, 0) || *CellText(0, 0) == '\0';
  const long long tipo = vacia ? 0 : CellLong(0, 0);
  // The number is already copied and the throw comes later, so the result is released whether or
  // not there was an answer.
  ClearResult();
  if (vacia) throw AppError(kErrorFormato);
  return tipo != 0;
}

// The data call of one part into the data file; a call without a row or
// with an empty text is a form the database cannot compose.
void EscribeDatos(const Contexto& c, const Parte& p) {
  // All parts share this one data file, so each must be filled into the template before the next
  // call overwrites it.
  const wxString datos = wxString(c.doc.documento) + ".fdf";
  int filas = 0;
  try {
    filas = ExecRead(Llamada(c.doc.llamadaDatos, c.doc.argumentosDatos, c, p), Echo::Bare);
  } catch (const AppError& e) {
    throw EnParte(e.Message(), p);
  }
  const wxString fdf = filas > 0 ? CellString(0, 0) : wxString();
  ClearResult();
  if (fdf.empty()) {
    // Empties the shared file so that it does not keep the data of the part before.
    ReplaceFile(datos, std::string());
    throw EnParte(kErrorFormato, p);
  }
  WriteFormData(datos, fdf);
}

// The member files of a request number, as the join would take them.
wxString PatronPartes(const DocumentoPrestamo& doc, long noSolicitud) {
  // For prefix "si" and request 42 this gives "si00042-*.pdf". The padding is a minimum width, so
  // a longer number is kept whole. It must stay in step with the file names built in PorLlenado.
  return wxString::Format("%s%05ld-*.pdf", doc.prefijo, noSolicitud);
}

// Needs doc.salida, llamadaDatos and, for the joined forms, a prefix. The template and data file
// are looked up by relative name, hence in the working folder.
wxString PorLlenado(const Contexto& c) {
  const DocumentoPrestamo& doc = c.doc;
  const wxString plantilla = wxString(doc.documento) + ".pdf";
  const wxString datos = wxString(doc.documento) + ".fdf";
  const wxString salida = doc.salida;
  if (doc.forma == FormaLlenado::Unica) {
    Parte p;
    p.prestamoId = c.elegido.prestamoId;
    EscribeDatos(c, p);
    if (!wxFileExists(plantilla)) throw AppError(kErrorFormato);
    GetFormFiller().FillForm(plantilla, datos, salida);
    return salida;
  }

  // An earlier run with more members would otherwise leave files such as si00042-03.pdf beside a
  // new set of three.
  for (const wxString& viejo : MatchingFiles(PatronPartes(doc, c.noSolicitud))) Borra(viejo);
  const std::vector<Parte> partes = doc.forma == FormaLlenado::PorAval ? Avales(c) : Integrantes(c);
  if (partes.empty() || !wxFileExists(plantilla)) throw AppError(kErrorFormato);
  std::vector<wxString> hechos;
  try {
    for (size_t i = 0; i < partes.size(); ++i) {
      EscribeDatos(c, partes[i]);
      // Numbered from 0 in list order: the third member of request 42 gets si00042-02.pdf.
      const wxString parte = wxString::Format("%s%05ld-%02d.pdf", doc.prefijo, c.noSolicitud, static_cast<int>(i));
      try {
        GetFormFiller().FillForm(plantilla, datos, parte);
      } catch (const AppError& e) {
        throw EnParte(e.Message(), partes[i]);
      }
      // Listed only once filled, so the join and the cleanup below work on finished files.
      hechos.push_back(parte);
    }
    GetFormFiller().Cat(hechos, salida);
  } catch (...) {
    // Any failure, of a fill or of the join, removes the member files made so far and passes the
    // same error on. After a good run they stay until this document is next filled for the same
    // request number.
    for (const wxString& h : hechos) Borra(h);
    throw;
  }
  return salida;
}

wxString PorMarcado(const Contexto& c) {
  const DocumentoPrestamo& doc = c.doc;
  std::vector<Parte> partes;
  if (doc.marcadoPorIntegrante) {
    partes = Integrantes(c);
  } else {
    Parte p;
    p.prestamoId = c.elegido.prestamoId;
    partes.push_back(p);
  }
  if (partes.empty()) throw AppError(kErrorFormato);

  std::unique_ptr<PdfDocument> pdf;
  // A second, non-owning pointer to the object pdf owns. It also serves as the flag for the framed
  // layout inside the loop.
  pdfxmlEnmarcado* enmarcado = nullptr;
  if (doc.enmarcado) {
    auto d = std::make_unique<pdfxmlEnmarcado>();
    enmarcado = d.get();
    pdf = std::move(d);
  } else {
    pdf = std::make_unique<PdfDocument>(wxPORTRAIT, "mm", wxPAPER_A4);
  }
  for (const Parte& p : partes) {
    int filas = 0;
    try {
      filas = ExecRead(Llamada(doc.llamadaMarcado, doc.argumentosMarcado, c, p), Echo::Bare);
    } catch (const AppError& e) {
      throw EnParte(e.Message(), p);
    }
    if (filas == 0) {
      ClearResult();
      throw EnParte(kErrorFormato, p);
    }
    wxString cuerpo;
    if (enmarcado) {
      // The header and footer texts must be set before AddMarkupPage draws this part. The framed
      // answer carries its body in column 3, the plain one in column 0.
      enmarcado->SiguientesTextos(CellString(0, 0), CellString(0, 1));
      cuerpo = CellString(0, 3);
    } else {
      cuerpo = CellString(0, 0);
    }
    ClearResult();
    try {
      AddMarkupPage(*pdf, cuerpo, 8);
    } catch (const AppError& e) {
      throw EnParte(e.Message(), p);
    }
  }
  const wxString salida = doc.salidaMarcado;
  // Saved once, after all parts are drawn, so a failure in the loop writes no file at all.
  pdf->SaveAsFile(salida);
  return salida;
}

void CajaError(const wxString& texto, wxWindow* parent) {
  // Only the bare kErrorFormato gets a Cancel button as well; once EnParte has added a name the
  // texts differ and the box has OK alone. The button pressed makes no difference.
  const long estilo = texto == kErrorFormato ? wxOK | wxCANCEL | wxICON_ERROR : wxOK | wxICON_ERROR;
  wxMessageBox(texto, "Error", estilo, parent);
}

}  // namespace

wxString PrintLoanForm(const DocumentoPrestamo& doc, const PrestamoElegido& elegido, wxWindow* parent) {
  Contexto c{doc, elegido};
  try {
    // A document of an earlier run is never shown as this one's.
    if (doc.llamadaTipo) {
      Borra(wxString(doc.documento) + ".fdf");
      if (doc.salida) Borra(doc.salida);
    }
    Borra(doc.salidaMarcado);
    LeePrestamo(c);
    // The null test comes first, so a markup-only document never runs a form-kind query.
    const bool llenar = doc.llamadaTipo && RutaDeLlenado(doc);
    wxString salida;
    wxString fallo;
    // The lambda stores the name in the outer salida, so it can still be returned after
    // MakeAndOpenForm comes back. When that reports false the caller gets an empty name.
    const bool abierto = MakeAndOpenForm([&] {
      try {
        salida = llenar ? PorLlenado(c) : PorMarcado(c);
      } catch (const AppError&) {
        // The cleanup is done inside the lambda, so it does not depend on how MakeAndOpenForm
        // treats the exception.
        RollbackTransaction();
        // Nothing partial stays under the output's name.
        if (doc.salida) Borra(doc.salida);
        Borra(doc.salidaMarcado);
        throw;
      }
      return salida;
    });
    return abierto ? salida : wxString();
  } catch (const AppError& e) {
    // Failures before the lambda, such as a missing loan or an unanswered form-kind call, have had
    // no rollback yet.
    RollbackTransaction();
    CajaError(e.Message(), parent);
    return wxString();
  }
}
