#pragma once
// PanelRank: the rankings, opened from the lobby. It shows the top places of the board of
// highest levels reached, the player's own place and name, and a clear "offline" line when
// no server is set or none answers; the game goes on either way.
//
// Template "Panel/PanelRank", below "Panel/Board": "BtnClose", "TxtState", "List/Row0" ..
// "List/Row9" (each with "Rank", "Name", "Score" texts) and "Mine/Text".
#include <array>
#include <optional>

#include "engine/ui/ui.h"
#include "game/ui/base_panel.h"
#include "network/rankings_records.h"

namespace proQuillo {

class PanelRank : public BasePanel {
 public:
  static constexpr int kRows = 10;
  static constexpr const char* kLoading = "正在读取排行…";
  static constexpr const char* kOffline = "离线：暂时连不上排行榜";
  static constexpr const char* kMineOffline = "联网后可查看我的排名";

  PanelRank() { ABpath("Panel/PanelRank"); }

  void OnShow() override;
  void RemoveAtAll() override;
  void ClickCloseBtn();
  // Fills the rows from a list, or shows the offline state for none.
  void ShowList(const std::optional<Network::RankBackData>& list);

  struct Row {
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::Text> rank, name, score;
  };
  engine::Ref<engine::Button> m_btnClose;
  engine::Ref<engine::Text> m_txtState, m_txtMine;
  std::array<Row, kRows> m_arrRows;
  bool m_bLoading = false;  // a list request is in flight

 protected:
  void OnInit() override;
  void AddEvent() override;
};

}  // namespace proQuillo
