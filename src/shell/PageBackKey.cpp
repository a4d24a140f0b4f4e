/*
 * Consumes Back, either through a ShopPage on the same node or by emitting a page click for
 * "main".
 */
#include "shell/PageBackKey.h"

#include "progress/EventHub.h"
#include "shell/ShopPage.h"

bool PageBackKey::OnKeyDown(engine::Key key) {
  if (key != engine::Key::Back) return false;
  if (auto* shop = GetComponent<ShopPage>()) {
    shop->OnClickReturn();
  } else {
    EventHub::EmitClickPageButtonHandle("main", 0);
  }
  return true;
}
