// The lobby and the settings panel on their real templates: the agreement toggle gating the
// begin button, the store and settings buttons, the channel's more-games button, and the
// three switches reaching the data store and the audio service.
#include "game/play/audio_handle.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_setting.h"
#include "game/ui/panel_store.h"
#include "panels_fixture.h"

namespace proQuillo::paneltest {
namespace {

TEST_F(PanelsTest, BeginWaitsForTheAgreementAndSaysWhyThenWorksOnceItIsOnAgain) {
  auto lobby = Ui().ShowPanel<PanelEnter>(panelLevel::Normal);
  h.Frames(1);
  EXPECT_TRUE(Widget<engine::Toggle>(*lobby, "Panel/Toggle")->IsOn());
  // The tap lands on the toggle's Box child, and the state is read from the Toggle component on
  // its parent.
  Tap(*lobby, "Panel/Toggle/Box");
  EXPECT_FALSE(Widget<engine::Toggle>(*lobby, "Panel/Toggle")->IsOn());
  engine::SceneObject* notice = At(*lobby, "Panel/Notice");
  EXPECT_FALSE(notice->ActiveInHierarchy());
  Tap(*lobby, "Panel/BtnBegin");
  // A refused press leaves the lobby open, starts no level, shows the notice and asks the host for
  // one toast.
  EXPECT_NE(Ui().GetPanel<PanelEnter>(), nullptr);
  EXPECT_EQ(Ui().GetPanel<PanelMain>(), nullptr);
  EXPECT_TRUE(notice->ActiveInHierarchy()) << "the lobby says why nothing starts";
  EXPECT_EQ(host->Count("ShowToast"), 1);

  // Switching the agreement back on is enough to clear the notice, before the begin button is
  // pressed again.
  Tap(*lobby, "Panel/Toggle/Box");
  EXPECT_FALSE(notice->ActiveInHierarchy());
  Tap(*lobby, "Panel/BtnBegin");
  EXPECT_EQ(Ui().GetPanel<PanelEnter>(), nullptr);
  EXPECT_NE(Ui().GetPanel<PanelMain>(), nullptr);
}

TEST_F(PanelsTest, LobbyButtonsReachTheHostAndOpenTheStoreAndSettings) {
  auto lobby = Ui().ShowPanel<PanelEnter>(panelLevel::Normal);
  h.Frames(1);
  Tap(*lobby, "Panel/Toggle/BtnYS");
  Tap(*lobby, "Panel/Toggle/BtnXY");
  EXPECT_EQ(host->Count("ShowPrivacyPolicy"), 1);
  EXPECT_EQ(host->Count("ShowUserAgreement"), 1);
  EXPECT_TRUE(Widget<engine::Toggle>(*lobby, "Panel/Toggle")->IsOn());  // the links do not flip the toggle

  Tap(*lobby, "Panel/BtnSet");
  EXPECT_NE(Ui().GetPanel<PanelSetting>(), nullptr);
  EXPECT_NE(Ui().GetPanel<PanelEnter>(), nullptr);  // the lobby stays beneath
  Tap(*Ui().GetPanel<PanelSetting>(), "Panel/Set/BtnClose");
  // Closing the settings leaves the first lobby panel usable, so the store button below is tapped
  // through the same pointer.
  EXPECT_EQ(Ui().GetPanel<PanelSetting>(), nullptr);

  Tap(*lobby, "Panel/BtnStore");
  EXPECT_EQ(Ui().GetPanel<PanelEnter>(), nullptr);
  EXPECT_NE(Ui().GetPanel<PanelStore>(), nullptr);
  // The count runs over the whole test, so an extra request from the links, the settings button or
  // the close button would fail here too.
  EXPECT_EQ(host->Count("OpenAdInters"), 2);
}

TEST_F(PanelsTest, MoreGamesButtonShowsOnTheOppoChannelOnly) {
  for (const char* channel : {"desktop", "oppoAd"}) {
    // The channel must be set before the lobby opens, since the button's state is read right after
    // ShowPanel without running a frame.
    host->platform = channel;
    auto lobby = Ui().ShowPanel<PanelEnter>(panelLevel::Normal);
    const bool shown = At(*lobby, "Panel/BtnMore")->ActiveSelf();
    // Turning the channel into a std::string makes this compare the characters. Two plain char
    // pointers would compare addresses.
    EXPECT_EQ(shown, std::string(channel) == "oppoAd") << channel;
    if (shown) {
      h.Frames(1);
      Tap(*lobby, "Panel/BtnMore");
      EXPECT_EQ(host->Count("JumpLeisureSubject"), 1);
    }
    // Each pass closes its lobby, so the next channel is met by a lobby that opens afresh.
    Ui().HidePanel<PanelEnter>();
    h.Frames(1);
  }
}

class SettingsTest : public PanelsTest {
 protected:
  // Opens the settings and runs one frame, so the widgets are ready to be read or tapped. Tests
  // call it a second time to see what a reopened panel shows.
  std::shared_ptr<PanelSetting> Open() {
    auto s = Ui().ShowPanel<PanelSetting>(panelLevel::Normal);
    h.Frames(1);
    return s;
  }
  // Paths are relative to "Panel/Set/". The result is null when the object or its Toggle is
  // absent, and callers use it without a check.
  engine::Toggle* Tog(PanelSetting& s, const char* path) { return Widget<engine::Toggle>(s, std::string("Panel/Set/") + path); }
  AudioHandle& Audio() { return *ToolsManager::Instance().AH; }
};

TEST_F(SettingsTest, MusicOffStopsTheMusicAtOnceAndIsStoredAndShownOnReopening) {
  // Music has to be playing first, otherwise finding it stopped after the tap would prove nothing.
  ToolsManager::Instance().PlayBgAudio(0, false);
  h.Frames(1);
  ASSERT_TRUE(refs.m_auBG->IsPlaying());
  auto s = Open();
  EXPECT_TRUE(Tog(*s, "Label1/TogMusic")->IsOn());
  Tap(*s, "Panel/Set/Label1/TogMusic");
  EXPECT_FALSE(refs.m_auBG->IsPlaying());
  // With the music off the current index is -1, while track 0 was the one started above.
  EXPECT_EQ(Audio().CurBgIndex, -1);
  // Both the raw settings key and the data manager's getter are checked, so neither can keep the
  // old state unnoticed.
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("TogMusic"), 0);
  EXPECT_FALSE(Data().GetTogMusic());

  Tap(*s, "Panel/Set/BtnClose");
  auto again = Open();
  EXPECT_FALSE(Tog(*again, "Label1/TogMusic")->IsOn());
  // Switching the music on again is expected to restart it by itself, as the test makes no second
  // PlayBgAudio call.
  Tap(*again, "Panel/Set/Label1/TogMusic");
  EXPECT_TRUE(refs.m_auBG->IsPlaying());
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("TogMusic"), 1);
}

TEST_F(SettingsTest, SoundOffStopsEverySoundAndIsStored) {
  ToolsManager::Instance().PlayAudio(1, false, 1);
  ToolsManager::Instance().PlayAudio(2, false, 1);
  h.Frames(1);
  // Counts the playing sources over the whole pool of four, so the check after the tap covers
  // every source and not just the two in use.
  auto playing = [&] {
    int n = 0;
    for (auto& src : refs.m_listAudio) n += src->IsPlaying();
    return n;
  };
  ASSERT_EQ(playing(), 2);
  auto s = Open();
  // Despite its name TogMusic2 is the sound switch: it is stored under "TogSound", apart from the
  // music's "TogMusic".
  Tap(*s, "Panel/Set/Label2/TogMusic2");
  EXPECT_EQ(playing(), 0);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("TogSound"), 0);
  EXPECT_FALSE(Data().GetTogSound());
}

TEST_F(SettingsTest, VibrationSwitchIsStoredBothWaysAndItsKnobAndLabelShowTheState) {
  auto s = Open();
  const std::string tog = "Panel/Set/Label3/TogShake";
  // One state fixes three things together: the knob at x = 50 for on or -50 for off, and one of
  // the two labels active with the other inactive.
  auto shows = [&](bool on) {
    EXPECT_EQ(Widget<engine::RectTransform>(*s, tog + "/Knob")->GetAnchoredPosition().x, on ? 50 : -50);
    EXPECT_EQ(At(*s, tog + "/OnText")->ActiveSelf(), on);
    EXPECT_EQ(At(*s, tog + "/Off")->ActiveSelf(), !on);
  };
  // The fixture seeds TogShake with 1, so the switch starts on and the first tap turns it off.
  shows(true);
  Tap(*s, tog);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("TogShake"), 0);
  shows(false);
  Tap(*s, tog);
  EXPECT_EQ(engine::SettingsStore::Get().GetInt("TogShake"), 1);
  EXPECT_TRUE(Data().GetTogShake());
  shows(true);
}

TEST_F(SettingsTest, SettingsOverTheLevelLeaveTheLevelAsItWas) {
  auto main = Ui().ShowPanel<PanelMain>(panelLevel::Normal);
  h.Frames(1);
  // One star brings up the next-level button, which is hidden on a fresh level. Finding it still
  // shown at the end proves that the settings did not reset the star row.
  Ui().GetStarLevel(1);
  Tap(*main, "Panel/Head/BtnSet");
  ASSERT_NE(Ui().GetPanel<PanelSetting>(), nullptr);
  Tap(*Ui().GetPanel<PanelSetting>(), "Panel/Set/BtnClose");
  EXPECT_EQ(Ui().GetPanel<PanelSetting>(), nullptr);
  EXPECT_TRUE(At(*main, "Panel/BtnGo")->ActiveSelf());
  EXPECT_EQ(CurLevel(), 0);
}

}  // namespace
}  // namespace proQuillo::paneltest
