// The skin store on its real template: prices, the lottery, the direct last unlock, the tips,
// the advertisement reward and the selection that reaches storage when the store closes.
#include <cstdlib>

#include "engine/render/render.h"
#include "game/play/audio_handle.h"
#include "game/ui/confetti_burst.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_store.h"
#include "panels_fixture.h"

namespace proQuillo::paneltest {
namespace {

class StoreTest : public PanelsTest {
 protected:
  std::shared_ptr<PanelStore> Open() {
    auto store = Ui().ShowPanel<PanelStore>(panelLevel::Normal);
    h.Frames(1);
    return store;
  }
  static std::string Slot(int id) {
    int line = (id - 1) / 3 + 1;
    return "Panel/Skin/line" + std::to_string(line) + "/Item" + std::to_string(id);
  }
  bool Locked(PanelStore& s, int id) { return At(s, Slot(id) + "/Lock")->ActiveSelf(); }
  bool Selected(PanelStore& s, int id) { return Widget<engine::Toggle>(s, Slot(id) + "/Toggle")->IsOn(); }
  std::string Price(PanelStore& s) { return TextAt(s, "Panel/Btn500/Price"); }
  bool TipShown(PanelStore& s) { return At(s, "Panel/Tip")->ActiveSelf(); }
  int SoundsPlayed(int index) {
    int n = 0;
    for (int i : ToolsManager::Instance().AH->m_listCurIndex) n += i == index;
    return n;
  }
  // The three-star confetti bursts over the card, drawn over the whole store on its canvas
  // (the 3D renderer, under the panel, draws none of it), and is gone once it has fallen.
  void ExpectConfettiOver(PanelStore& s, int id) {
    engine::Transform& panel = At(s, "Panel")->GetTransform();
    ASSERT_FALSE(panel.Children().empty());
    auto* burst = panel.Children().back()->GetObject().GetComponent<ConfettiBurst>();
    ASSERT_NE(burst, nullptr) << "the last thing the store draws";
    h.Frames(6);
    engine::Vec2 card = panel.InverseTransformPoint(At(s, Slot(id))->GetTransform().GetPosition()).xy();
    int bits = 0, nearCard = 0;
    burst->ForEachBit([&](const ConfettiBurst::Bit& b) {
      ++bits;
      nearCard += (b.centre - card).Magnitude() < 300;
      EXPECT_GT(b.size, 8);
    });
    EXPECT_GE(bits, 40);
    EXPECT_GT(nearCard, bits / 2) << "around the won card";
    for (auto* fx : h.Scene().FindComponents<engine::ParticleEffect>()) EXPECT_FALSE(fx->IsEnabled());
    h.Seconds(4.5f);
    EXPECT_EQ(panel.Children().back()->GetObject().GetComponent<ConfettiBurst>(), nullptr);
    EXPECT_TRUE(h.Scene().FindComponents<engine::ParticleEffect>().empty()) << "the effect went with it";
  }
  int LockedCount(PanelStore& s) {
    int n = 0;
    for (int id = 1; id <= 9; ++id) n += Locked(s, id);
    return n;
  }
};

TEST_F(StoreTest, FreshInstallSellsAt500WithSkinOneSelectedAndTheRestLocked) {
  auto store = Open();
  EXPECT_EQ(Price(*store), "500");
  EXPECT_EQ(TextAt(*store, "Panel/Head/Coin/Text"), "0");
  EXPECT_TRUE(Selected(*store, 1));
  EXPECT_FALSE(Locked(*store, 1));
  for (int id = 2; id <= 9; ++id) {
    EXPECT_TRUE(Locked(*store, id)) << id;
    EXPECT_FALSE(Selected(*store, id)) << id;
  }
  EXPECT_FALSE(TipShown(*store));
}

TEST_F(StoreTest, PriceGrowsBy500ForEverySkinAlreadyUnlocked) {
  const struct { const char* locks; const char* price; } cases[] = {
      {"100000000", "500"}, {"110000000", "1000"}, {"111111100", "3500"}, {"111111110", "4000"}, {"111111111", "4500"}};
  for (const auto& c : cases) {
    Data().SetSkinLockState(SkinDataHandle::LockTextToList(c.locks));
    auto store = Open();
    EXPECT_EQ(Price(*store), c.price) << c.locks;
    Ui().HidePanel<PanelStore>();
    h.Frames(1);
  }
}

TEST_F(StoreTest, TooFewCoinsShowTheTipForOneSecondAndChargeNothing) {
  Data().SetGold(499);
  auto store = Open();
  Tap(*store, "Panel/Btn500");
  EXPECT_TRUE(TipShown(*store));
  EXPECT_EQ(TextAt(*store, "Panel/Tip/Text"), "金币不足~");
  EXPECT_EQ(Coins(), 499);
  EXPECT_EQ(LockedCount(*store), 8);
  EXPECT_EQ(host->Count("OpenAdInters"), 0);
  h.Seconds(1.1f);
  EXPECT_FALSE(TipShown(*store));
}

TEST_F(StoreTest, LotteryHighlightsForTwoSecondsThenUnlocksOneSkinAndRaisesThePrice) {
  Data().SetGold(600);
  auto store = Open();
  Tap(*store, "Panel/Btn500");
  EXPECT_EQ(host->Count("OpenAdInters"), 1);

  // Ten steps of 0.2 s: one slot lit at a time, nothing charged until the end at 2.0 s.
  int litFrames = 0;
  for (int frame = 0; frame < 100; ++frame) {  // 1.67 s
    int lit = 0;
    for (int id = 2; id <= 9; ++id) lit += At(*store, Slot(id) + "/Lock/Light")->ActiveSelf();
    EXPECT_LE(lit, 1);
    litFrames += lit;
    h.Frames(1);
  }
  EXPECT_GT(litFrames, 50);
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(LockedCount(*store), 8);

  h.Seconds(0.5f);
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(LockedCount(*store), 7);
  EXPECT_EQ(Price(*store), "1000");
  // The won skin is put on at once and its card jumps, then settles.
  int won = 0;
  for (int id = 2; id <= 9; ++id)
    if (!Locked(*store, id)) won = id;
  ASSERT_NE(won, 0);
  EXPECT_TRUE(Selected(*store, won));
  EXPECT_FALSE(Selected(*store, 1));
  EXPECT_GT(At(*store, Slot(won))->GetTransform().GetLocalScale().x, 1.01f);
  ExpectConfettiOver(*store, won);
  h.Seconds(0.7f);  // the balance counts down to what is left
  EXPECT_NEAR(At(*store, Slot(won))->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
  EXPECT_EQ(TextAt(*store, "Panel/Head/Coin/Text"), "100");
  EXPECT_EQ(SoundsPlayed(3), 1);
  for (int id = 2; id <= 9; ++id) EXPECT_FALSE(At(*store, Slot(id) + "/Lock/Light")->ActiveSelf());
  // The unlock is stored.
  const std::vector<int> locks = Data().GetSkinLockState();
  EXPECT_EQ(std::count(locks.begin(), locks.end(), 1), 2);
}

TEST_F(StoreTest, PressingBuyAgainDuringTheLotteryNeitherDrawsTwiceNorChargesTwice) {
  Data().SetGold(1600);
  auto store = Open();
  Tap(*store, "Panel/Btn500");
  h.Seconds(0.5f);
  Tap(*store, "Panel/Btn500");
  h.Seconds(3.0f);
  EXPECT_EQ(Coins(), 1100);
  EXPECT_EQ(LockedCount(*store), 7);
  EXPECT_EQ(Price(*store), "1000");
  // Once the draw is over the button buys again, at the new price.
  Tap(*store, "Panel/Btn500");
  h.Seconds(2.5f);
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(LockedCount(*store), 6);
}

TEST_F(StoreTest, LotteryCutShortByClosingNeitherUnlocksNorCharges) {
  Data().SetGold(600);
  auto store = Open();
  Tap(*store, "Panel/Btn500");
  h.Seconds(1.0f);
  Tap(*store, "Panel/Head/BtnReturn");
  ASSERT_NE(Ui().GetPanel<PanelEnter>(), nullptr);
  h.Seconds(2.0f);
  EXPECT_EQ(Coins(), 600);
  EXPECT_EQ(SkinDataHandle::ListToLockText(Data().GetSkinLockState()), "100000000");
}

TEST_F(StoreTest, LastLockedSkinUnlocksAtOnceThenTheStoreSaysAllAreUnlocked) {
  Data().SetSkinLockState(SkinDataHandle::LockTextToList("111111110"));
  Data().SetGold(9000);
  auto store = Open();
  Tap(*store, "Panel/Btn500");
  EXPECT_FALSE(Locked(*store, 9));
  EXPECT_TRUE(Selected(*store, 9)) << "the last skin is put on as well";
  ExpectConfettiOver(*store, 9);
  EXPECT_EQ(Coins(), 9000 - 4000);
  EXPECT_EQ(Price(*store), "4000");  // not raised on this path
  EXPECT_EQ(SoundsPlayed(3), 0);
  EXPECT_EQ(SkinDataHandle::ListToLockText(Data().GetSkinLockState()), "111111111");

  Tap(*store, "Panel/Btn500");
  EXPECT_TRUE(TipShown(*store));
  EXPECT_EQ(TextAt(*store, "Panel/Tip/Text"), "恭喜你，皮肤已全部解锁啦！");
  EXPECT_EQ(Coins(), 5000);
}

TEST_F(StoreTest, ClosingTheStoreMidBurstTakesTheConfettiAndItsEffectAway) {
  Data().SetSkinLockState(SkinDataHandle::LockTextToList("111111110"));
  Data().SetGold(9000);
  auto store = Open();
  Tap(*store, "Panel/Btn500");
  h.Frames(3);
  ASSERT_EQ(h.Scene().FindComponents<engine::ParticleEffect>().size(), 1u);
  Tap(*store, "Panel/Head/BtnReturn");
  h.Frames(2);
  EXPECT_TRUE(h.Scene().FindComponents<engine::ParticleEffect>().empty());
  EXPECT_TRUE(h.Scene().FindComponents<ConfettiBurst>().empty());
}

// In a real window (under Xvfb in test runs) the confetti is seen over the opaque store.
TEST_F(StoreTest, TheUnlockConfettiIsSeenOverTheStoreInARealWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  auto& window = h.Engine().AddServer<engine::Window>(engine::WindowOptions{.width = 540, .height = 1124, .fitToDisplay = false});
  ASSERT_TRUE(window.IsOpen());
  Data().SetSkinLockState(SkinDataHandle::LockTextToList("111111110"));
  Data().SetGold(9000);
  auto store = Open();
  h.Frames(2);
  engine::Vec2 card;
  ASSERT_TRUE(engine::ScreenCentreOf(At(*store, Slot(9))->GetTransform(), card));
  // Paper bits: warm (yellow fading to pink), unlike the store's blue, white and grey-blue
  // around the card; counted in the sky above and beside it, where the bits fly.
  auto confetti = [&] {
    std::string file = (h.DataDir() / "store.png").string();
    EXPECT_TRUE(window.Screenshot(file));
    auto shot = engine::Texture::LoadPng(file);
    int n = 0;
    for (int y = static_cast<int>(card.y); shot && y < static_cast<int>(card.y) + 110; ++y)
      for (int x = static_cast<int>(card.x) - 110; x < static_cast<int>(card.x) + 110; ++x) {
        engine::Color c = shot->GetPixel(x, y);
        n += c.r > 0.85f && c.r - c.b > 0.3f && c.g > 0.25f;
      }
    return n;
  };
  const int before = confetti();
  Tap(*store, "Panel/Btn500");  // the last locked skin unlocks at once
  h.Frames(12);
  EXPECT_GT(confetti() - before, 40);
}

TEST_F(StoreTest, SelectionIsStoredOnClosingAndShownOnReopening) {
  Data().SetSkinLockState(SkinDataHandle::LockTextToList("100100000"));
  auto store = Open();
  Tap(*store, Slot(2));  // locked: its lock overlay takes the tap
  EXPECT_TRUE(Selected(*store, 1));
  Tap(*store, Slot(4));
  EXPECT_TRUE(Selected(*store, 4));
  EXPECT_FALSE(Selected(*store, 1));
  Tap(*store, Slot(4));  // tapping the chosen one keeps it chosen
  EXPECT_TRUE(Selected(*store, 4));
  EXPECT_EQ(Data().GetSelectID(), 1);  // only on closing

  Tap(*store, "Panel/Head/BtnReturn");
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("SelectID"), 4);
  EXPECT_NE(Ui().GetPanel<PanelEnter>(), nullptr);
  Ui().HidePanel<PanelEnter>();
  auto again = Open();
  EXPECT_TRUE(Selected(*again, 4));
  EXPECT_FALSE(Selected(*again, 1));
}

TEST_F(StoreTest, VideoButtonsPay200OnlyWhenTheVideoIsWatched) {
  auto store = Open();
  Tap(*store, "Panel/Btn200");
  Tap(*store, "Panel/BtnFiger");
  ASSERT_EQ(host->videos.size(), 2u);
  EXPECT_EQ(Coins(), 0);
  host->FinishVideo();
  h.Seconds(0.2f);
  EXPECT_EQ(Coins(), 200);
  h.Seconds(0.7f);
  EXPECT_EQ(TextAt(*store, "Panel/Head/Coin/Text"), "200");
}

}  // namespace
}  // namespace proQuillo::paneltest
