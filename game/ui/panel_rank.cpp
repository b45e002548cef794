/*
 * Keeps one request for the ranking list running at a time and draws what comes back. OnShow
 * clears the rows and asks OnlineRankings, whose answer ends in ShowList; with no server
 * configured, ShowList is called straight away with no list, so both offline cases share one path.
 * m_bLoading spans the request from OnShow to ShowList.
 */
#include "game/ui/panel_rank.h"

#include "engine/locale/locale.h"

#include "game/ui/online_rankings.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {

namespace {
// A missing name and an empty one both show as "?".
std::string Name(const std::optional<std::string>& name) { return name && !name->empty() ? *name : "?"; }
}  // namespace

void PanelRank::OnInit() {
  engine::Transform* board = FindTran(m_myTran.Get(), "Panel/Board").Get();
  m_btnClose = FindWidget<engine::Button>(board, "BtnClose");
  m_txtState = FindWidget<engine::Text>(board, "TxtState");
  m_txtMine = FindWidget<engine::Text>(board, "Mine/Text");
  for (int i = 0; i < kRows; ++i) {
    engine::Transform* row = FindTran(board, "List/Row" + std::to_string(i)).Get();
    m_arrRows[i].object = row ? &row->GetObject() : nullptr;
    m_arrRows[i].rank = FindWidget<engine::Text>(row, "Rank");
    m_arrRows[i].name = FindWidget<engine::Text>(row, "Name");
    m_arrRows[i].score = FindWidget<engine::Text>(row, "Score");
  }
}

void PanelRank::AddEvent() {
  if (m_btnClose) m_btnClose->onClick.AddListener(engine::Handler<>(this, &PanelRank::ClickCloseBtn));
}

void PanelRank::RemoveAtAll() {
  if (m_btnClose) m_btnClose->onClick.RemoveListener(engine::Handler<>(this, &PanelRank::ClickCloseBtn));
}

void PanelRank::OnShow() {
  // Rows are hidden first, so a list from an earlier show is not seen while the new one loads.
  for (Row& row : m_arrRows) SwitchShow(row.object.Get(), false);
  if (m_txtMine) m_txtMine->SetText("");
  if (!OnlineRankings::Configured()) {
    ShowList(std::nullopt);
    return;
  }
  if (m_bLoading) return;  // a show right after creation runs twice; one request serves both
  m_bLoading = true;
  if (m_txtState) m_txtState->SetText(kLoading);
  // The answer may come after the panel was closed; it then goes nowhere.
  std::weak_ptr<BasePanel> self = weak_from_this();
  OnlineRankings::FetchList([self](const std::optional<Network::RankBackData>& list) {
    if (auto panel = std::static_pointer_cast<PanelRank>(self.lock())) panel->ShowList(list);
  });
}

void PanelRank::ShowList(const std::optional<Network::RankBackData>& list) {
  // Cleared on both outcomes, or a failed request would block later ones in OnShow.
  m_bLoading = false;
  if (!list || !list->data) {
    for (Row& row : m_arrRows) SwitchShow(row.object.Get(), false);
    if (m_txtState) m_txtState->SetText(kOffline);
    if (m_txtMine) m_txtMine->SetText(kMineOffline);
    return;
  }
  const Network::RankGroup& group = *list->data;
  if (m_txtState) m_txtState->SetText(group.all_rank.empty() ? "还没有人上榜" : "");
  for (int i = 0; i < kRows; ++i) {
    Row& row = m_arrRows[i];
    // With three entries, rows 0 to 2 are filled and rows 3 to 9 hidden; entries past the tenth
    // are not shown. The printed rank is the entry's own, not the row number.
    const bool shown = i < static_cast<int>(group.all_rank.size());
    SwitchShow(row.object.Get(), shown);
    if (!shown) continue;
    const Network::RankUserData& e = group.all_rank[static_cast<size_t>(i)];
    if (row.rank) row.rank->SetText(std::to_string(e.rank));
    if (row.name) row.name->SetText(Name(e.user_name));
    if (row.score) row.score->SetText(engine::Locale::Get().Format("第{0}关", {std::to_string(e.rank_score)}));
  }
  // Without an entry for the player the line stays empty, as OnShow left it. A rank of 0 or below
  // reads as unranked; rank 3 at level 12 with no name gives "我：?  第3名  第12关" before translation.
  if (m_txtMine && group.my_rank) {
    const Network::RankUserData& me = *group.my_rank;
    // Put together here around the player's name, so translated here; the label keeps it.
    const engine::Locale& locale = engine::Locale::Get();
    std::string place = locale.Translate("未上榜");
    if (me.rank > 0) place = locale.Format("第{0}名  第{1}关", {std::to_string(me.rank), std::to_string(me.rank_score)});
    m_txtMine->SetText(locale.Format("我：{0}  {1}", {Name(me.user_name), place}));
  }
}

void PanelRank::ClickCloseBtn() { UIManager::Instance().HidePanel<PanelRank>(); }

}  // namespace proQuillo
