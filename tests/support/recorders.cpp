/*
 * Answers modal dialogs from inside wxWidgets' modal hook, registered for the recorder's lifetime:
 * any result of Enter other than wxID_NONE becomes the dialog's answer and keeps it from being
 * shown.
 */
#include "recorders.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

ModalRecorder::ModalRecorder() { Register(); }

ModalRecorder::~ModalRecorder() { Unregister(); }

int ModalRecorder::Enter(wxDialog* dialog) {
  ModalRecord r;
  r.title = dialog->GetTitle();
  r.className = dialog->GetClassInfo() ? wxString(dialog->GetClassInfo()->GetClassName()) : wxString();
  if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
    r.message = box->GetMessage();
    r.style = box->GetMessageDialogStyle();
    if (!answers_.empty()) {
      r.answer = answers_.front();
      answers_.pop_front();
    } else if (r.style & wxYES_NO) {
      r.answer = wxID_YES;
    } else {
      r.answer = wxID_OK;
    }
  } else if (!handlers_.empty()) {
    auto handler = std::move(handlers_.front());
    handlers_.pop_front();
    // Recorded before the handler runs, so boxes it opens are listed after their dialog. Those may
    // reallocate the vector, so the answer is stored by index.
    records.push_back(r);
    size_t index = records.size() - 1;
    int answer = handler(dialog);
    records[index].answer = answer;
    return answer;
  } else {
    r.answer = wxID_CANCEL;
  }
  records.push_back(r);
  return r.answer;
}

void ModalRecorder::Exit(wxDialog*) {}

std::vector<std::string> ModalRecorder::Boxes() const {
  std::vector<std::string> out;
  // Other dialogs leave both message and style unset, which tells them from boxes.
  for (const auto& r : records)
    if (!r.message.empty() || r.style) out.push_back((r.title + ": " + r.message).utf8_string());
  return out;
}
