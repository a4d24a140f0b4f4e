#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {

class Toggle;

// Makes its toggles mutually exclusive: turning one on turns the others off (each raising its
// change). Unless switching off is allowed, the last toggle that is on cannot be clicked off.
class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;

  bool GetAllowSwitchOff() const { return m_allowSwitchOff; }
  void SetAllowSwitchOff(bool allow) { m_allowSwitchOff = allow; }
  const std::vector<Toggle*>& GetToggles() const { return m_toggles; }
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  void NotifyOn(Toggle* toggle, bool notify);

  bool m_allowSwitchOff = false;
  std::vector<Toggle*> m_toggles;
};

}  // namespace engine
