/*
 * Adds a panel button that grants 1000 gems and logs it, compiled only when
 * UPMERGE_DEVELOPER_PANEL is defined.
 */
#ifdef UPMERGE_DEVELOPER_PANEL

#include "app/DeveloperActions.h"

#include "engine/Log.h"
#include "progress/PlayerProfile.h"
#include "shell/DeveloperPanel.h"

namespace app {

void AddDeveloperActions(DeveloperPanel& panel) {
  // The label serves as the key, so a repeated call adds no second button.
  if (panel.DelegateButton("+1000 gems")) return;
  panel.AddDelegate("+1000 gems", [] {
    PlayerProfile::GetInstance().AddGems(1000, true);
    engine::Log::Info("Developer panel: 1000 gems added");
  });
}

}  // namespace app

#endif  // UPMERGE_DEVELOPER_PANEL
