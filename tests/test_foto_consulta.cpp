// The member's photo (stored in the database, shown through "foto.jpg",
// deleted with its large object) and the consultation variant of the file.
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/statbmp.h>
#include <wx/toolbar.h>

#include "members/expediente.h"
#include "members/expediente_cons.h"
#include "members_windows_fixture.h"

namespace {

class FotoTest : public VentanasMiembrosTest {
 protected:
  // A picture file of one colour; its bytes.
  std::string Imagen(const std::string& nombre, wxBitmapType tipo, unsigned char rojo) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    wxImage img(640, 480);
    img.SetRGB(wxRect(0, 0, 640, 480), rojo, 40, 90);
    EXPECT_TRUE(img.SaveFile(wxString::FromUTF8(WorkFile(nombre)), tipo));
    return ReadFile(WorkFile(nombre));
  }
  std::string Foto() { return Scalar("select fotooid from cliente where clienteid = 1"); }
  static bool Muestra(dlgCliente& d) {
    const wxBitmap b = d.foto->GetBitmap();
    return b.IsOk() && b.GetWidth() == 320 && b.GetHeight() == 240;
  }
};

TEST_F(FotoTest, StoredShownAfterReopeningReplacedAndDeletedWithoutLeftovers) {
  const long long objetos = Objetos();
  const std::string png = Imagen("retrato.png", wxBITMAP_TYPE_PNG, 200);
  RecordingChooser elige;
  elige.answers.push_back(wxString::FromUTF8(WorkFile("retrato.png")));
  {
    dlgCliente d(nullptr, 1);
    hook.records.clear();
    Comando(&d, dlgCliente::kIdCapturarFoto);
    EXPECT_EQ(elige.asked, std::vector<wxString>({"Seleccione el Archivo"}));
    EXPECT_TRUE(hook.records.empty());
    EXPECT_NE(Foto(), "0");
    EXPECT_EQ(Objetos(), objetos + 1);
    EXPECT_EQ(ReadFile(WorkFile("foto.jpg")), png);  // fetched back from the database
    EXPECT_TRUE(Muestra(d));  // stretched to 320 x 240
    EXPECT_EQ(gNivelTransaccion, 0);
  }
  std::remove(WorkFile("foto.jpg").c_str());
  {
    // Reopened: nothing shown until " F2-Ver Foto".
    dlgCliente d(nullptr, 1);
    EXPECT_FALSE(d.foto->GetBitmap().IsOk());
    Comando(&d, dlgCliente::kIdVerFoto);
    EXPECT_TRUE(Muestra(d));
    EXPECT_EQ(ReadFile(WorkFile("foto.jpg")), png);

    // A JPEG replaces it: the old object goes.
    const std::string viejo = Foto();
    const std::string jpg = Imagen("retrato.jpg", wxBITMAP_TYPE_JPEG, 30);
    elige.answers.push_back(wxString::FromUTF8(WorkFile("retrato.jpg")));
    Comando(&d, dlgCliente::kIdCapturarFoto);
    EXPECT_NE(Foto(), viejo);
    EXPECT_EQ(Count("from pg_largeobject_metadata where oid = " + viejo), 0);
    EXPECT_EQ(Objetos(), objetos + 1);
    EXPECT_EQ(ReadFile(WorkFile("foto.jpg")), jpg);

    // "Borrar Foto ?" answered No changes nothing.
    hook.records.clear();
    hook.Answer(wxID_NO);
    Comando(&d, dlgCliente::kIdBorrarFoto);
    EXPECT_EQ(hook.Boxes(), std::vector<std::string>({"Pregunta: Borrar Foto ?"}));
    EXPECT_NE(Foto(), "0");
    // Yes: the reference, the object and "foto.jpg" go together.
    Comando(&d, dlgCliente::kIdBorrarFoto);
    EXPECT_EQ(Foto(), "0");
    EXPECT_EQ(Objetos(), objetos);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("foto.jpg"))));
    EXPECT_FALSE(d.foto->GetBitmap().IsOk());
    // Showing it now leaves nothing: no stale "foto.jpg" either.
    Comando(&d, dlgCliente::kIdVerFoto);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("foto.jpg"))));
    EXPECT_EQ(gNivelTransaccion, 0);
  }
}

TEST_F(FotoTest, NothingIsStoredForANewFileACancelOrAFileThatIsNotAPicture) {
  const long long objetos = Objetos();
  RecordingChooser elige;
  std::ofstream(WorkFile("foto.jpg")) << "de otro cliente";
  std::ofstream(WorkFile("notas.png")) << "esto no es una imagen";
  {
    // A file never saved cannot hold a photo; an old "foto.jpg" does not stay.
    dlgCliente d(nullptr, -1);
    hook.records.clear();
    elige.answers.push_back(wxString::FromUTF8(WorkFile("notas.png")));
    Comando(&d, dlgCliente::kIdCapturarFoto);
    EXPECT_EQ(hook.records.size(), 1u);
    EXPECT_EQ(hook.records[0].title, wxString::FromUTF8("Información"));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(WorkFile("foto.jpg"))));
    EXPECT_EQ(Objetos(), objetos);
  }
  dlgCliente d(nullptr, 1);
  hook.records.clear();
  Comando(&d, dlgCliente::kIdCapturarFoto);  // cancelled chooser
  EXPECT_TRUE(hook.records.empty());
  elige.answers.push_back(wxString::FromUTF8(WorkFile("notas.png")));
  Comando(&d, dlgCliente::kIdCapturarFoto);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_EQ(Foto(), "0");
  EXPECT_EQ(Objetos(), objetos);
}

class ConsultaTest : public VentanasMiembrosTest {};

TEST_F(ConsultaTest, ReadsTheMemberFromTheServerShowsFewerFieldsAndSavesNothing) {
  gClientes.clear();  // the consultation does not need the cache
  CallLog log;
  dlgClienteCons d(nullptr, 1);
  EXPECT_TRUE(log.Traced("query SELECT * FROM scliente(1);"));
  EXPECT_EQ(d.GetTitle(), "Expediente persona fisica");
  EXPECT_EQ(d.clienteId, 1);
  EXPECT_EQ(d.libro->GetPageCount(), 7u);
  EXPECT_EQ(d.libro->GetPageText(6), "Foto");
  EXPECT_EQ(d.barra->GetToolsCount(), 0u);
  EXPECT_EQ(d.cmbPais, nullptr);
  EXPECT_EQ(d.txtFIEL, nullptr);
  EXPECT_EQ(d.cmbNivelRiesgo, nullptr);
  EXPECT_FALSE(d.txtClave->IsEditable());
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000100");
  EXPECT_EQ(d.txtPaterno->GetValue(), W("PÉREZ"));
  EXPECT_EQ(d.txtNoIdentificacion->GetValue(), "1234567890123");
  EXPECT_EQ(d.cmbSexo->GetValue(), "1.- FEMENINO");
  EXPECT_EQ(d.cmbOcupacion->GetValue(), FromLatin1(Scalar("select nombre from ocupacion where ocupacionid = 9")));
  // "Empresa:" of "Trabajo" lists the companies by id, like the spouse's.
  EXPECT_EQ(Entradas(d.cmbEmpresa), Entradas(d.cmbConyugeEmpresa));
  EXPECT_EQ(d.cmbEmpresa->GetValue(), "ESCUELA PRIMARIA JUSTO SIERRA");
  EligeN(d.cmbEmpresa, 1);
  EXPECT_EQ(d.cliente.empresaid, std::next(gEmpresas.begin())->first);

  // Changes are never saved: F10 and the save command do nothing.
  d.txtCalle->SetValue("CAMBIADA");
  hook.records.clear();
  log.Clear();
  Comando(&d, dlgCliente::kIdGuardar);
  EXPECT_TRUE(hook.records.empty());
  EXPECT_TRUE(log.sent.empty());
  EXPECT_NE(Scalar("select calle from cliente where clienteid = 1"), "CAMBIADA");
}

// The consultation saves nothing, so it takes no number from the counters:
// it shows the key and the application number the next draw would give.
TEST_F(ConsultaTest, StatusChoiceShowsTheNextKeyOrBlanksItAndDrawsNothing) {
  const std::string contadores = "select coalesce(string_agg(c::text, ' ' order by c::text), '') from contadorcliente c";
  Exec("UPDATE cliente SET estatusclienteid = 1 WHERE clienteid = 3");
  dlgClienteCons d(nullptr, 3);
  EXPECT_EQ(Entradas(d.cmbEstatus), std::vector<wxString>({"SOCIO ACTIVO", "RECHAZADA"}));
  EXPECT_TRUE(d.txtClave->GetValue().IsEmpty());
  const std::string antes = Scalar(contadores);
  CallLog log;
  Elige(d.cmbEstatus, "SOCIO ACTIVO");
  EXPECT_TRUE(log.Traced("select fclaveclienteporasignar(1);"));
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000001");
  EXPECT_STREQ(d.cliente.clave.c_str(), "SJ000001");
  EXPECT_EQ(Scalar(contadores), antes);
  EXPECT_EQ(Scalar("select fclaveclientesiguiente(1)"), "SJ000001");  // still the next one drawn
  Elige(d.cmbEstatus, "SOCIO ACTIVO");  // a key already there stays
  EXPECT_EQ(d.txtClave->GetValue(), "SJ000001");
  Elige(d.cmbEstatus, "RECHAZADA");
  EXPECT_EQ(d.txtClave->GetValue(), " ");
  EXPECT_EQ(gNivelTransaccion, 0);
  EXPECT_EQ(Scalar("select clave from cliente where clienteid = 3"), "");  // nothing saved
}

TEST_F(ConsultaTest, ABlankFileShowsTheNextApplicationNumberWithoutDrawingIt) {
  // Last number drawn 9000; 9001 is a file's already, so the next is 9002.
  Exec("INSERT INTO contadorcliente(concepto, sucursalid, ultimo) VALUES ('SOLICITUD', 0, 9000)"
       " ON CONFLICT (concepto, sucursalid) DO UPDATE SET ultimo = 9000");
  Exec("UPDATE cliente SET nosolicitud = 9001 WHERE clienteid = 2");
  ASSERT_EQ(Count("from cliente where nosolicitud = 9002"), 0);
  const wxString siguiente = "9002";
  for (int vez = 0; vez < 2; ++vez) {
    dlgClienteCons d(nullptr, -1);
    EXPECT_EQ(d.txtNoSolicitud->GetValue(), siguiente);
    EXPECT_EQ(d.barra->GetToolsCount(), 0u);
  }
  // The member file draws that same number.
  dlgCliente expediente(nullptr, -1);
  EXPECT_EQ(expediente.txtNoSolicitud->GetValue(), siguiente);
}

// The consultation shows the photo; only the member file captures or
// deletes one, so its commands are not there and write nothing.
TEST_F(ConsultaTest, PhotoIsOnlyShownAndAnUnknownMemberIsSaid) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage img(50, 40);
  ASSERT_TRUE(img.SaveFile(wxString::FromUTF8(WorkFile("cara.png")), wxBITMAP_TYPE_PNG));
  RecordingChooser elige;
  elige.answers.push_back(wxString::FromUTF8(WorkFile("cara.png")));
  {
    dlgCliente expediente(nullptr, 2);
    Comando(&expediente, dlgCliente::kIdCapturarFoto);
  }
  const std::string guardada = Scalar("select fotooid from cliente where clienteid = 2");
  ASSERT_NE(guardada, "0");
  {
    dlgClienteCons d(nullptr, 2);
    CallLog log;
    elige.answers.push_back(wxString::FromUTF8(WorkFile("cara.png")));
    Comando(&d, dlgCliente::kIdCapturarFoto);
    Comando(&d, dlgCliente::kIdBorrarFoto);
    EXPECT_TRUE(log.sent.empty());
    EXPECT_EQ(Scalar("select fotooid from cliente where clienteid = 2"), guardada);
  }
  hook.records.clear();
  dlgClienteCons nadie(nullptr, 999);
  ASSERT_EQ(hook.records.size(), 1u);
  EXPECT_EQ(hook.records[0].title, "Error");
  EXPECT_EQ(nadie.clienteId, 0);
  EXPECT_TRUE(nadie.txtPaterno->GetValue().IsEmpty());
}

}  // namespace
