/*
 * Leaves keys other than Back to other handlers and reports Back as handled on both paths.
 */
#include "shell/PageBackKey.h"

#include "progress/EventHub.h"
#include "shell/ShellEvents.h"
#include "shell/ShopPage.h"

bool PageBackKey::OnKeyDown(engine::Key key) {
  if (key != engine::Key::Back) return false;
  if (auto* shop = GetComponent<ShopPage>()) {
    shop->OnClickReturn();
  } else {
    ShellEvents::RequestPage(HomePage::Main);
  }
  return true;
}
