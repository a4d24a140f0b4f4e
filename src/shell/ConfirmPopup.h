#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "shell/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The confirmation popup ("Prefabs/confirm", and "Prefabs/confirm02" for the video offer): a
// message, an optional value, and the buttons of its type. Opened by Popups on the dialog stack;
// a button closes it and then runs the caller's callback. Enter is OK (none of its types spends
// anything), Back is cancel.
class ConfirmPopup : public Popup {
 public:
  static constexpr const char* kPrefab = "Prefabs/confirm";
  static constexpr const char* kVideoPrefab = "Prefabs/confirm02";

  enum class ConfirmType : int32_t { OK = 0, OkAndCancel = 1, VEDIO = 2, VEDIO2 = 3 };

  void Start() override;

  void SetType(ConfirmType type);
  // txt is a text id when isID, else the text itself.
  void SetText(const std::string& txt, bool isID);
  void SetValue(int32_t value);
  void SetCallFunc(std::function<void()> okCallFunc, std::function<void()> cancelCallFunc);

  void OnClickOk();
  void OnClickCancel();
  bool Confirm() override;
  bool Back() override;
  const char* Name() const override { return "confirm"; }

  ConfirmType GetType() const { return m_type; }

  std::function<void()> m_onClickOkHandle;
  std::function<void()> m_onClickCancelHandle;
  engine::Text* m_txt_content = nullptr;
  engine::Text* m_txt_value = nullptr;
  engine::Button* m_btn_ok = nullptr;
  engine::Button* m_btn_cancel = nullptr;
  engine::Button* m_btn_confirm = nullptr;
  engine::Button* m_videoButton = nullptr;
  ConfirmType m_type = ConfirmType::OK;

 private:
  void ShowButtons();
  bool m_closing = false;
};
