// Stand-ins for what a person does with modal boxes, file choosers and the
// desktop's "open" action, so dialogs can be driven from tests.
#pragma once

#include <wx/modalhook.h>
#include <wx/string.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "file_chooser.h"
#include "shell_open.h"

class wxDialog;

struct ModalRecord {
  wxString title;
  wxString message;  // message boxes only
  long style = 0;    // message boxes only
  wxString className;
  int answer = 0;
};

// Records every modal dialog and answers it without showing it. Message
// boxes are answered from the scripted queue, or with Yes (question boxes)
// or OK by default; any other dialog is given to the next scripted handler,
// or cancelled.
class ModalRecorder : public wxModalDialogHook {
 public:
  ModalRecorder();
  ~ModalRecorder() override;

  // The next message box gets this answer (wxID_YES, wxID_NO, wxID_OK, ...).
  void Answer(int id) { answers_.push_back(id); }
  // The next dialog that is not a message box is handed to this function,
  // which may drive it and returns its modal result.
  void Handle(std::function<int(wxDialog*)> handler) { handlers_.push_back(std::move(handler)); }

  std::vector<ModalRecord> records;
  // "title: message" of every message box, in order.
  std::vector<std::string> Boxes() const;

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  std::deque<int> answers_;
  std::deque<std::function<int(wxDialog*)>> handlers_;
};

class RecordingOpener : public FileOpener {
 public:
  RecordingOpener() { SetFileOpener(this); }
  ~RecordingOpener() override { SetFileOpener(nullptr); }
  OpenResult Open(const wxString& path) override {
    opened.push_back(path);
    return {};
  }
  std::vector<wxString> opened;
};

// The desktop's own opener in place of any recorder, on a desktop that has
// no program for any file (the launcher answers so and keeps what it was
// asked): the opener's checks and the user's box, without a real desktop.
class DesktopWithoutPrograms {
 public:
  DesktopWithoutPrograms() : previous_(&GetFileOpener()) {
    SetFileOpener(nullptr);
    SetProgramLauncher([this](const wxString& path) {
      asked.push_back(path);
      return answer;
    });
  }
  ~DesktopWithoutPrograms() {
    SetProgramLauncher(nullptr);
    SetFileOpener(previous_);
  }
  OpenResult answer{OpenResult::kNoProgram, wxString()};
  std::vector<wxString> asked;  // the absolute paths handed to the launcher

 private:
  FileOpener* previous_;
};

class RecordingChooser : public FileChooser {
 public:
  RecordingChooser() { SetFileChooser(this); }
  ~RecordingChooser() override { SetFileChooser(nullptr); }
  // Names handed out in order; an empty one is a Cancel.
  std::deque<wxString> answers;
  std::vector<wxString> asked;     // the messages of the choosers shown
  std::vector<wxString> proposed;  // the names the save choosers proposed
  std::vector<wxString> filters;   // the save choosers' wildcards
  wxString ChooseOpen(wxWindow*, const wxString& message, const wxString&) override {
    return Next(message);
  }
  wxString ChooseSave(wxWindow*, const wxString& message, const wxString& defaultName,
                      const wxString& wildcard) override {
    proposed.push_back(defaultName);
    filters.push_back(wildcard);
    return Next(message);
  }

 private:
  wxString Next(const wxString& message) {
    asked.push_back(message);
    if (answers.empty()) return wxString();
    wxString a = answers.front();
    answers.pop_front();
    return a;
  }
};
