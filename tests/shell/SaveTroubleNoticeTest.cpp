// The notice that progress cannot be saved: its text per reason in the player's language, its
// place above popups, and that it stays until hidden.

#include "engine/PrefStore.h"
#include "shell/Popup.h"
#include "shell/SaveTroubleNotice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/DrawOrder.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "progress/Language.h"
#include "shell/DialogStack.h"
#include "shell/LayoutKit.h"
#include "shell/ToastManager.h"
#include "support/TempDir.h"

namespace {

using Reason = SaveTroubleNotice::Reason;

// Gives a readable placeholder when no banner or label exists, so a failing comparison prints it
// instead of crashing on a null pointer.
std::string BannerText() {
  SaveTroubleNotice* notice = SaveTroubleNotice::Shown();
  if (!notice || !notice->Label()) return "(no banner)";
  return notice->Label()->GetText();
}

class SaveTroubleTest : public ShellWorld {
 protected:
  // Set for every test, because most of them compare the banner with English text.
  SaveTroubleTest() { Language::GetInstance().Set(Language::kEnglish); }

  engine::Node* OpenPopup() {
    engine::Node* popup = MakePopup("popup");
    // The card gives the popup something to draw. The draw order test needs at least one item
    // under the dialog stack.
    layout::AddImage(popup, "card", layout::kPanel);
    DialogStack::GetInstance()->Show(popup->GetComponent<Popup>(), false, "sound_eff_popup");
    return popup;
  }

  // Where in the draw list the first and last item under node are; -1 when none.
  std::pair<int, int> DrawSpan(const engine::Node* node) {
    const std::vector<engine::DrawItem> items = engine::BuildDrawList(*world);
    int first = -1;
    int last = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      const engine::Node* item = items[static_cast<std::size_t>(i)].node;
      // Counts the node's own items and those below it. Items at positions 3, 5 and 9 give {3, 9},
      // even if something foreign is drawn in between.
      if (item != node && !item->IsChildOf(node)) continue;
      if (first < 0) first = i;
      last = i;
    }
    return {first, last};
  }
};

struct ReasonCase {
  Reason reason;
  std::string english;
  int32_t otherLanguage;
  std::string other;

  // Defined as a friend so that GoogleTest finds it by argument lookup and prints the English text
  // in place of the struct's bytes.
  friend void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.english; }
};

// Case names, in the order of Reason.
constexpr const char* kReasonNames[] = {"None", "ReadOnly", "DiskFull", "Locked",
                                        "Io",   "InMemory", "Repaired"};

class SaveTroubleText : public SaveTroubleTest, public ::testing::WithParamInterface<ReasonCase> {};

// Checks the text right after Show and again after a frame, so an update that overwrote it would
// be noticed.
TEST_P(SaveTroubleText, SaysTheReasonInThePlayersLanguage) {
  const ReasonCase& c = GetParam();
  SaveTroubleNotice::Show(c.reason);
  EXPECT_EQ(BannerText(), c.english);
  Frame();
  EXPECT_EQ(BannerText(), c.english);
  // The banner is read again with no frame in between, so it must take up the new language
  // immediately. The reason must survive the change.
  Language::GetInstance().Set(c.otherLanguage);
  EXPECT_EQ(BannerText(), c.other);
  ASSERT_NE(SaveTroubleNotice::Shown(), nullptr);
  EXPECT_EQ(SaveTroubleNotice::Shown()->GetReason(), c.reason);
}

// Test names come from kReasonNames, indexed by the numeric value of the reason, so a new Reason
// needs its name at the matching position. None has no case here because it removes the banner
// instead of showing a text.
INSTANTIATE_TEST_SUITE_P(
    Reasons, SaveTroubleText,
    ::testing::Values(
        ReasonCase{Reason::ReadOnly, "Progress can't be saved: the save folder is read-only",
                   Language::kChineseSimplified, "无法保存进度：存档文件夹为只读"},
        ReasonCase{Reason::DiskFull, "Progress can't be saved: the disk is full",
                   Language::kRussian, "Не удаётся сохранить прогресс: диск заполнен"},
        ReasonCase{Reason::Locked,
                   "Progress can't be saved: another program is using the save file",
                   Language::kJapanese,
                   "進行状況を保存できません：保存ファイルが別のプログラムで使用中です"},
        ReasonCase{Reason::Io, "Progress can't be saved: the save file can't be written",
                   Language::kPortuguese,
                   "Não é possível salvar o progresso: falha ao gravar o arquivo de salvamento"},
        ReasonCase{Reason::InMemory, "The game can't save: progress will be lost when you quit",
                   Language::kIndonesian,
                   "Game tidak dapat menyimpan: progres akan hilang saat kamu keluar"},
        ReasonCase{Reason::Repaired,
                   "The save was damaged and repaired: progress that could not be read is lost",
                   Language::kJapanese,
                   "セーブデータが破損していたため修復しました：読み取れなかった進行状況は失われ"
                   "ました"}),
    [](const auto& p) { return std::string(kReasonNames[static_cast<int>(p.param.reason)]); });

TEST_F(SaveTroubleTest, AnotherReasonReplacesTheTextOfTheOneBanner) {
  SaveTroubleNotice::Show(Reason::Locked);
  Frame();
  SaveTroubleNotice::Show(Reason::DiskFull);
  Frame();
  EXPECT_EQ(BannerText(), "Progress can't be saved: the disk is full");
  // Looks through the whole world, so a second banner left behind the visible one would be found
  // as well.
  EXPECT_EQ(world->FindComponents<SaveTroubleNotice>().size(), 1u);
}

TEST_F(SaveTroubleTest, HideAndReasonNoneRemoveTheBanner) {
  for (const bool byNone : {false, true}) {
    SaveTroubleNotice::Show(Reason::Io);
    Frame();
    // Taken while the banner exists, because Shown returns null straight after the removal and the
    // node could not be reached any more.
    engine::Ref<engine::Node> layer = SaveTroubleNotice::Shown()->GetNode();
    if (byNone) {
      SaveTroubleNotice::Show(Reason::None);
    } else {
      SaveTroubleNotice::Hide();
    }
    // Shown must be null before any frame has run, whereas the node and its component are checked
    // only after the next frame.
    EXPECT_EQ(SaveTroubleNotice::Shown(), nullptr) << byNone;
    Frame();
    EXPECT_TRUE(Gone(layer)) << byNone;
    EXPECT_TRUE(world->FindComponents<SaveTroubleNotice>().empty()) << byNone;
  }
  SaveTroubleNotice::Hide();  // nothing shown: nothing happens
  EXPECT_EQ(SaveTroubleNotice::Shown(), nullptr);
}

// Compares positions in the draw list, where later items are drawn over earlier ones. The banner's
// first item must come after the last item of both the dialog stack and the toasts.
TEST_F(SaveTroubleTest, DrawsAboveAnOpenPopupAndAToast) {
  OpenPopup();
  ToastManager::GetInstance()->Show("#toast", false);
  SaveTroubleNotice::Show(Reason::DiskFull);
  Run(0.5);
  const auto [bannerFirst, bannerLast] = DrawSpan(SaveTroubleNotice::Shown()->GetNode());
  const auto [popupFirst, popupLast] = DrawSpan(DialogStack::GetInstance()->GetNode());
  const auto [toastFirst, toastLast] = DrawSpan(ToastManager::GetInstance()->GetNode());
  // These guards matter because DrawSpan gives -1 for a node that draws nothing. A missing popup
  // would let the comparison below pass, since even position 0 is greater than -1.
  ASSERT_GE(popupFirst, 0);
  ASSERT_GE(toastFirst, 0);
  ASSERT_GE(bannerFirst, 0);
  EXPECT_GT(bannerFirst, popupLast);
  EXPECT_GT(bannerFirst, toastLast);
}

TEST_F(SaveTroubleTest, StaysWhilePopupsOpenAndCloseAndAcrossASceneLoad) {
  SaveTroubleNotice::Show(Reason::ReadOnly);
  Frame();
  OpenPopup();
  Run(0.5);
  DialogStack::GetInstance()->Close();
  Run(1.0);
  EXPECT_FALSE(DialogStack::GetInstance()->IsShow());
  EXPECT_EQ(BannerText(), "Progress can't be saved: the save folder is read-only");

  // An empty scene is enough, since only the load itself matters: the banner must not go away with
  // the scene it was shown in.
  world->Scenes().Register("Elsewhere", [](engine::Node*) {});
  ASSERT_TRUE(world->Scenes().LoadScene("Elsewhere"));
  Run(0.5);
  EXPECT_EQ(BannerText(), "Progress can't be saved: the save folder is read-only");
  // The text alone would not show that the banner is still visible, so this checks that it also
  // has items in the draw list after the load.
  const auto [first, last] = DrawSpan(SaveTroubleNotice::Shown()->GetNode());
  EXPECT_GE(first, 0);
}

}  // namespace

namespace {

// The banner follows the store: what it reports now, and every change after.
TEST_F(SaveTroubleTest, FollowsTheStoresTrouble) {
  using Kind = engine::PrefStore::Trouble::Kind;
  engine::PrefStore& store = world->Prefs();
  SaveTroubleNotice::FollowStore(store);
  Frame();
  EXPECT_EQ(SaveTroubleNotice::Shown(), nullptr) << "a store that saves shows nothing";
  // The event is raised by hand, so no real disk failure is needed. The store's kind Full must
  // arrive at the banner as the reason DiskFull.
  store.TroubleChanged.Raise({Kind::Full, "disk full"});
  Frame();
  ASSERT_NE(SaveTroubleNotice::Shown(), nullptr);
  EXPECT_EQ(SaveTroubleNotice::Shown()->GetReason(), SaveTroubleNotice::Reason::DiskFull);
  // Kind None is the signal that the trouble is over, and it must take the banner down without a
  // call to Hide.
  store.TroubleChanged.Raise({Kind::None, ""});
  Frame();
  EXPECT_EQ(SaveTroubleNotice::Shown(), nullptr) << "the banner goes once the store saves again";
}

}  // namespace

namespace {

// A store found damaged at its open and rebuilt from what could be read: the player is told,
// and the notice passes by itself since saving works.
TEST_F(SaveTroubleTest, ARepairedStoreIsToldOnceAndTheNoticePasses) {
  // Declared before the store and therefore destroyed after it, so the store is closed before its
  // directory's owner goes.
  TempDir dir("upmerge-repaired");
  const std::string path = engine::PrefStore::PathIn(dir.String());
  // The stream is a temporary that closes at the end of this statement, so the text is fully
  // written before the store opens the file.
  std::ofstream(path) << "this is not a database, and no store either";
  auto store = engine::PrefStore::Open(path);
  // Stops the test here if the open did not repair anything, since the checks below would then say
  // nothing about the notice.
  ASSERT_TRUE(store->LastRepair().happened);
  SaveTroubleNotice::FollowStore(*store);
  // No frame is run first, so FollowStore must report a repair that happened before it was called,
  // not only later changes.
  ASSERT_NE(SaveTroubleNotice::Shown(), nullptr);
  EXPECT_EQ(SaveTroubleNotice::Shown()->GetReason(), Reason::Repaired);
  // Shows that the rebuilt store accepts writes. That sets this reason apart from the others,
  // whose banner stays until it is hidden.
  EXPECT_TRUE(store->SetInt("k", 1));
  // Half the display time must leave the notice up. The full time added below makes one and a half
  // in all, well past the end, so small timing differences do not decide the result.
  Run(SaveTroubleNotice::kRepairedSeconds / 2);
  EXPECT_NE(SaveTroubleNotice::Shown(), nullptr) << "gone before it could be read";
  Run(SaveTroubleNotice::kRepairedSeconds);
  EXPECT_EQ(SaveTroubleNotice::Shown(), nullptr);
  // The world's own store again, so the one of this test can go first.
  SaveTroubleNotice::FollowStore(world->Prefs());
}

}  // namespace
