// The catalogues as the main window loads them after a login: as the
// application user (not the superuser), and with a warning that names the
// catalogues the server could not give.
#include <string>

#include "data/catalogues.h"
#include "recorders.h"
#include "shell/session.h"
#include "shell/topframe.h"
#include "shell_fixture.h"

namespace {

class CatalogosFrameTest : public ShellTest {
 protected:
  void TearDown() override {
    CierraFrame(frame_);
    ShellTest::TearDown();
  }
  int Avisos(const ModalRecorder& hook, const std::string& contiene) {
    int n = 0;
    for (const std::string& b : hook.Boxes())
      if (b.rfind("Aviso: ", 0) == 0 && b.find(contiene) != std::string::npos) ++n;
    return n;
  }
  TopFrame* frame_ = nullptr;
};

TEST_F(CatalogosFrameTest, TheLoginLoadsEveryCatalogueAndWarnsOfThoseThatFail) {
  {
    ModalRecorder hook;
    frame_ = AbreFrame(hook);
    ASSERT_TRUE(gConectado);
    EXPECT_TRUE(gCatalogosFallidos.empty()) << CatalogueFailureText().utf8_string();
    EXPECT_EQ(Avisos(hook, ""), 0);
    EXPECT_EQ(gTotalesCatalogo[kTotalEstados], 32);
    EXPECT_EQ(gEstados.size(), 32u);
    EXPECT_FALSE(gModulos.empty());
    EXPECT_FALSE(gTasas.empty());
    CierraFrame(frame_);
    frame_ = nullptr;
  }

  Exec("DROP FUNCTION stasa(integer)");
  ModalRecorder hook;
  frame_ = AbreFrame(hook);
  ASSERT_TRUE(gConectado);
  EXPECT_EQ(Avisos(hook, "No se pudieron leer algunos catálogos"), 1);
  EXPECT_EQ(Avisos(hook, "select * from stasa(null);"), 1);
  EXPECT_TRUE(gTasas.empty());
  EXPECT_EQ(gEstados.size(), 32u);
}

}  // namespace
