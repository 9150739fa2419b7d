// The working folder that scripts/run prepares holds the template of every
// document the demo prints by the fill route: a fresh installation prints
// them without anyone copying a file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <wx/filefn.h>

#include "db_fixture.h"

namespace {

class PlantillasTest : public DbTest {
 protected:
  void TearDown() override {
    std::system(("rm -rf '" + carpeta_ + "'").c_str());
    DbTest::TearDown();
  }
  std::string carpeta_;
};

TEST_F(PlantillasTest, EveryDocumentOnTheFillRouteHasItsTemplateInTheWorkingFolder) {
  // The demo as scripts/run loads it: its movements too.
  ASSERT_GT(LoadDemoMovements(VESKO_SOURCE_DIR "/db/demo/movimientos"), 0u);
  carpeta_ = "/tmp/vesko-plantillas-" + DbName();
  const std::string orden = "VESKO_BUILD_DIR='" VESKO_BUILD_DIR "' bash -c 'source \"" VESKO_SOURCE_DIR
                            "/scripts/lib.sh\" && prepara_trabajo \"" + carpeta_ + "\"'";
  ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
  const auto documentos = Rows("select documento from formatodocumento where tipoformato <> 0 order by 1");
  ASSERT_FALSE(documentos.empty());
  for (const auto& d : documentos)
    EXPECT_TRUE(wxFileExists(carpeta_ + "/" + d[0] + ".pdf")) << "falta la plantilla de " << d[0];
  // A template the installation put there is kept on the next set-up.
  const std::string propia = carpeta_ + "/" + documentos[0][0] + ".pdf";
  ASSERT_EQ(std::system(("echo propia > '" + propia + "'").c_str()), 0);
  ASSERT_EQ(std::system(orden.c_str()), 0);
  EXPECT_EQ(std::system(("grep -qx propia '" + propia + "'").c_str()), 0);
}

}  // namespace
