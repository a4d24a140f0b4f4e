/*
 * Shows a message with the buttons its type calls for, and answers once. The type, text and
 * callbacks can be set in any order, and Start applies the buttons again. OK and cancel share one
 * closing flag, so whichever comes first wins; Enter and Back lead into the same two handlers.
 */
#include "shell/ConfirmPopup.h"

#include "engine/Button.h"
#include "engine/Text.h"
#include "progress/Language.h"
#include "shell/DialogStack.h"

namespace {

void ShowButton(engine::Button* button, bool on) {
  if (button) button->GetNode()->SetActive(on);
}

}  // namespace

void ConfirmPopup::Start() {
  ShowButtons();
}

// Each case sets all four buttons, so switching from one type to another leaves none of the
// earlier type's buttons showing.
void ConfirmPopup::ShowButtons() {
  switch (m_type) {
    case ConfirmType::OK:
      ShowButton(m_btn_ok, false);
      ShowButton(m_btn_cancel, false);
      ShowButton(m_videoButton, false);
      ShowButton(m_btn_confirm, true);
      break;
    case ConfirmType::OkAndCancel:
    case ConfirmType::VEDIO2:
      ShowButton(m_btn_confirm, false);
      ShowButton(m_videoButton, false);
      ShowButton(m_btn_ok, true);
      ShowButton(m_btn_cancel, true);
      break;
    case ConfirmType::VEDIO:
      ShowButton(m_btn_confirm, false);
      ShowButton(m_btn_ok, false);
      ShowButton(m_btn_cancel, true);
      ShowButton(m_videoButton, true);
      break;
  }
}

void ConfirmPopup::SetType(ConfirmType type) {
  m_type = type;
  ShowButtons();
}

void ConfirmPopup::SetText(const std::string& txt, bool isID) {
  if (!m_txt_content) return;
  auto* language = m_txt_content->GetComponent<LanguageComponent>();
  if (isID) {
    if (language) {
      // Enabled again because an earlier plain text may have switched the component off.
      language->SetEnabled(true);
      language->SetText(txt);
    } else {
      m_txt_content->SetText(Language::GetText(txt));
    }
  } else {
    // A plain text must not be replaced by the label's own id when it starts or redraws.
    if (language) language->SetEnabled(false);
    m_txt_content->SetText(txt);
  }
  // Set on both paths, so a plain text also gets the current language's font.
  m_txt_content->SetFont(Language::GetFont());
}

void ConfirmPopup::SetValue(int32_t value) {
  if (m_txt_value) m_txt_value->SetText(std::to_string(value));
}

void ConfirmPopup::SetCallFunc(std::function<void()> okCallFunc,
                               std::function<void()> cancelCallFunc) {
  m_onClickOkHandle = std::move(okCallFunc);
  m_onClickCancelHandle = std::move(cancelCallFunc);
}

// A second press during the close animation would close the popup underneath: one answer only.
void ConfirmPopup::OnClickOk() {
  if (m_closing) return;
  m_closing = true;
  // Copied to a local first, so the call after Close does not depend on the popup's own member.
  // Closing first also lets the callback open another popup without this one being closed over it.
  auto callback = m_onClickOkHandle;
  Close();
  if (callback) callback();
}

bool ConfirmPopup::Confirm() {
  OnClickOk();
  return true;
}

bool ConfirmPopup::Back() {
  OnClickCancel();
  return true;
}

void ConfirmPopup::OnClickCancel() {
  if (m_closing) return;
  m_closing = true;
  auto callback = m_onClickCancelHandle;
  Close();
  if (callback) callback();
}
