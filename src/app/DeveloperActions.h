#pragma once

#ifdef UPMERGE_DEVELOPER_PANEL

class DeveloperPanel;

namespace app {

// The developer's own buttons of the panel in development builds: shortcuts that would take a
// player a while (gems to spend). Added once by whoever creates the panel.
void AddDeveloperActions(DeveloperPanel& panel);

}  // namespace app

#endif  // UPMERGE_DEVELOPER_PANEL
