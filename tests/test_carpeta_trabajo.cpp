// A working folder the program cannot write into is named as such (which
// folder, and why), never taken for a second copy of the program holding
// it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <wx/filefn.h>

#include "recorders.h"
#include "shell/config.h"

namespace {

// The checks of the folder run as an ordinary user while `Como` lives: the
// tests may run as root, for whom no folder is read-only.
class Como {
 public:
  Como() {
    if (geteuid() == 0) cambiado_ = seteuid(kNadie) == 0;
  }
  ~Como() {
    if (cambiado_) EXPECT_EQ(seteuid(0), 0);
  }
  static constexpr uid_t kNadie = 65534;

 private:
  bool cambiado_ = false;
};

TEST(CarpetaTrabajo, AFolderThatCannotBeWrittenIsNamedAndStopsTheProgram) {
  ModalRecorder hook;
  const wxString antes = wxGetCwd();
  const std::string carpeta = "/tmp/vesko-solo-lectura-" + std::to_string(getpid());
  ASSERT_EQ(mkdir(carpeta.c_str(), 0755), 0);
  // A lock file left by an earlier run, that this user could still open:
  // the folder itself is what is refused.
  const std::string candado = carpeta + "/.vesko.candado";
  const int fd = open(candado.c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  close(fd);
  if (geteuid() == 0) ASSERT_EQ(chown(candado.c_str(), Como::kNadie, static_cast<gid_t>(-1)), 0);
  ASSERT_EQ(chmod(candado.c_str(), 0666), 0);
  ASSERT_EQ(chmod(carpeta.c_str(), 0555), 0);
  setenv("VESKO_TRABAJO", carpeta.c_str(), 1);
  {
    Como usuario;
    EXPECT_FALSE(PreparaCarpetaTrabajo());
  }
  ASSERT_EQ(hook.Boxes().size(), 1u);
  EXPECT_EQ(hook.Boxes()[0], "Error: No se puede escribir en la carpeta de trabajo \"" + carpeta +
                                 "\" (no tiene permiso de escritura): el programa guarda ahí sus reportes y "
                                 "recibos.\n\nDé permiso de escritura a la carpeta, o indique otra en VESKO_TRABAJO. "
                                 "El programa termina.");

  // Writable again, the same folder is taken.
  chmod(carpeta.c_str(), 0755);
  hook.records.clear();
  EXPECT_TRUE(PreparaCarpetaTrabajo());
  EXPECT_TRUE(hook.records.empty());
  LiberaCarpetaTrabajo();

  wxSetWorkingDirectory(antes);
  unsetenv("VESKO_TRABAJO");
  std::remove(candado.c_str());
  rmdir(carpeta.c_str());
}

}  // namespace
