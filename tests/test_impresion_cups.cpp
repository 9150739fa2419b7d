// Raw receipts through a real print server: a private CUPS scheduler of the
// test's own (its configuration folder, socket and spool in a temporary
// folder; run as the "lp" user when the tests run as root) with a raw queue
// whose device is socket://127.0.0.1:<port>, the way a network receipt
// printer is attached, and a listener of the test's own on that port
// standing in for the printer. When the scheduler cannot run on this
// machine the tests say why and are skipped.
#include <gtest/gtest.h>

#include <cups/cups.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "printer/raw_printer.h"
#include "recorders.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;

const char* const kCupsd = "/usr/sbin/cupsd";
const char* const kQueue = "recibos";

// Stands in for the receipt printer: accepts connections on 127.0.0.1 at a
// free port and keeps what each one sent, until the other end closes.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Listener() {
    stop_ = true;
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  int port() const { return port_; }

  // The bytes of the next connection, once it has closed; false when none
  // came before the deadline (a minute: a stuck job fails the test instead
  // of hanging it).
  bool Next(std::string& bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ready_.wait_for(lock, std::chrono::seconds(60), [this] { return taken_ < received_.size(); }))
      return false;
    bytes = received_[taken_++];
    return true;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 500) <= 0) continue;
      int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string bytes;
      char buffer[4096];
      for (;;) {
        pollfd q{c, POLLIN, 0};
        if (poll(&q, 1, 60000) <= 0) break;
        ssize_t n = read(c, buffer, sizeof buffer);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
      }
      close(c);
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(bytes);
      ready_.notify_all();
    }
  }

  int fd_ = -1;
  int port_ = 0;
  bool stop_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::string> received_;
  size_t taken_ = 0;
};

class ImpresionCups : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = Start();
    if (!why.empty()) GTEST_SKIP() << "No se puede correr un servidor de impresión CUPS aquí: " << why;
    ASSERT_GT(printer.port(), 0) << "sin puerto para la impresora de prueba";
    std::string uri = "socket://127.0.0.1:" + std::to_string(printer.port());
    ProgramResult r = RunProgram({"lpadmin", "-p", kQueue, "-v", uri, "-E"});
    if (!r.started) GTEST_SKIP() << "No está lpadmin (paquete cups-client): " << r.output;
    ASSERT_TRUE(r.Succeeded()) << "lpadmin: " << r.output << ErrorLog();
    SetRawPrinter(nullptr);  // the real one, through CUPS
  }

  void TearDown() override {
    cupsSetServer(nullptr);
    unsetenv("CUPS_SERVER");
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  // Starts the private scheduler; the reason when it cannot run.
  std::string Start() {
    if (access(kCupsd, X_OK) != 0) return std::string("no está ") + kCupsd + " (paquete cups)";
    // cupsd never runs as root here: as root it runs as "lp".
    uid_t uid = geteuid();
    gid_t gid = getegid();
    std::string user;
    if (uid == 0) {
      passwd* lp = getpwnam("lp");
      if (!lp) return "se corre como root y no existe el usuario lp";
      uid = lp->pw_uid;
      gid = lp->pw_gid;
      user = lp->pw_name;
    } else {
      passwd* me = getpwuid(uid);
      if (!me) return "el usuario actual no tiene nombre";
      user = me->pw_name;
    }
    group* g = getgrgid(gid);
    if (!g) return "el grupo del usuario no tiene nombre";
    const std::string groupName = g->gr_name;

    char pattern[] = "/tmp/vesko-cups-XXXXXX";
    if (!mkdtemp(pattern)) return "no se pudo crear la carpeta temporal";
    dir_ = pattern;
    socket_ = dir_ + "/cups.sock";
    for (const char* d : {"spool", "spool/tmp", "cache", "state", "log", "ppd"})
      fs::create_directories(dir_ + "/" + d);
    std::ofstream(dir_ + "/cupsd.conf") << "Listen " << socket_ << "\n"
                                        << "LogLevel debug\n"
                                        << "Browsing No\n"
                                        << "BrowseLocalProtocols none\n"
                                        << "DefaultAuthType None\n"
                                        << "WebInterface No\n"
                                        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        << "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                                        << "    Allow all\n  </Limit>\n</Policy>\n";
    std::ofstream(dir_ + "/cups-files.conf") << "User " << user << "\n"
                                             << "Group " << groupName << "\n"
                                             << "SystemGroup " << groupName << "\n"
                                             << "ServerRoot " << dir_ << "\n"
                                             << "RequestRoot " << dir_ << "/spool\n"
                                             << "TempDir " << dir_ << "/spool/tmp\n"
                                             << "CacheDir " << dir_ << "/cache\n"
                                             << "StateDir " << dir_ << "/state\n"
                                             << "Printcap " << dir_ << "/printcap\n"
                                             << "AccessLog " << dir_ << "/log/access_log\n"
                                             << "ErrorLog " << dir_ << "/log/error_log\n"
                                             << "PageLog " << dir_ << "/log/page_log\n";
    if (geteuid() == 0) {
      if (chown(dir_.c_str(), uid, gid) != 0) return "no se pudo dar la carpeta al usuario lp";
      for (const auto& e : fs::recursive_directory_iterator(dir_))
        if (chown(e.path().c_str(), uid, gid) != 0) return "no se pudo dar la carpeta al usuario lp";
    }

    const std::string conf = dir_ + "/cupsd.conf", files = dir_ + "/cups-files.conf",
                      out = dir_ + "/log/cupsd.out";
    const bool asRoot = geteuid() == 0;
    pid_ = fork();
    if (pid_ < 0) return "fork falló";
    if (pid_ == 0) {
      if (asRoot && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(126);
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }

    // Ready when its socket answers (at most half a minute).
    for (int i = 0; i < 300; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return "cupsd terminó al arrancar (estado " + std::to_string(status) + ")" + ErrorLog();
      }
      int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socket_.c_str());
      bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
      close(s);
      if (up) {
        // Every CUPS call of this process, and lpadmin, go to it.
        setenv("CUPS_SERVER", socket_.c_str(), 1);
        cupsSetServer(socket_.c_str());
        return "";
      }
      usleep(100000);
    }
    return "cupsd no abrió su socket" + ErrorLog();
  }

  std::string ErrorLog() const {
    std::ostringstream s;
    for (const char* f : {"/log/cupsd.out", "/log/error_log"}) {
      std::ifstream in(dir_ + f);
      if (in) s << "\n--- " << f << "\n" << in.rdbuf();
    }
    return s.str();
  }

  // The jobs the scheduler holds for the queue, finished ones included.
  int Jobs() {
    cups_job_t* jobs = nullptr;
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(n, jobs);
    return n;
  }

  Listener printer;
  ModalRecorder boxes;
  std::string dir_, socket_;
  pid_t pid_ = -1;
};

TEST_F(ImpresionCups, ReceiptsReachThePrinterBehindTheQueueByteForByte) {
  struct Case {
    wxString text;
    std::string bytes;
  } cases[] = {
      {L"COOPERATIVA PEÑA\r\nRecibo 15  ¿Año? ¡Sí! Núñez $1,234.50\r\n\x1b" L"d\x03",
       "COOPERATIVA PE\xD1" "A\r\nRecibo 15  \xBF" "A\xF1o? \xA1S\xED! N\xFA\xF1" "ez $1,234.50\r\n\x1b"
       "d\x03" + std::string(1, '\0')},
      {wxString(), std::string(1, '\0')},
      {L"Total € 5", std::string("Total ? 5") + '\0'},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PrintRaw(c.text, kQueue)) << (boxes.records.empty() ? "" : boxes.Boxes()[0]);
    std::string arrived;
    ASSERT_TRUE(printer.Next(arrived)) << "el recibo no llegó a la impresora" << ErrorLog();
    EXPECT_EQ(arrived, c.bytes);
  }
  EXPECT_TRUE(boxes.records.empty());
  EXPECT_EQ(Jobs(), 3);
}

TEST_F(ImpresionCups, AQueueThatRefusesJobsOrDoesNotExistIsShownAndSendsNothing) {
  ProgramResult r = RunProgram({"cupsreject", kQueue});
  ASSERT_TRUE(r.Succeeded()) << "cupsreject: " << r.output;
  for (const char* queue : {kQueue, "otra-impresora"}) {
    boxes.records.clear();
    EXPECT_FALSE(PrintRaw(L"Recibo 16 Peña", queue)) << queue;
    ASSERT_EQ(boxes.records.size(), 1u) << queue;
    EXPECT_EQ(boxes.records[0].title, "Error");
    EXPECT_EQ(boxes.records[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
    EXPECT_NE(boxes.records[0].message.Find(wxString::FromUTF8(queue)), wxNOT_FOUND)
        << boxes.records[0].message.utf8_string();
    EXPECT_NE(boxes.records[0].message.Find(L"El documento no se imprimió."), wxNOT_FOUND);
  }
  EXPECT_EQ(Jobs(), 0);
}

}  // namespace
