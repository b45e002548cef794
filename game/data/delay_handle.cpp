#include "game/data/delay_handle.h"

#include <algorithm>
#include <charconv>

#include "engine/core/handler.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/data/frame_hooks.h"
#include "game/data/log_mag.h"

namespace proQuillo {
namespace {

std::string FloatText(float value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof(text), value).ptr;
  return std::string(text, end);
}

std::shared_ptr<strDelay> MakeDelay(float labelMin, float labelMax, float time, std::function<void()> callback) {
  auto data = std::make_shared<strDelay>();
  data->name = FloatText(engine::Random::Global().Range(labelMin, labelMax));
  data->delayTime = time;
  data->callback = std::move(callback);
  return data;
}

}  // namespace

DelayHandle::DelayHandle() { Init(); }

DelayHandle::~DelayHandle() { FrameHooks::Get().UnregisterUpdate(engine::Handler<>(this, &DelayHandle::Update)); }

void DelayHandle::Init() {
  m_list.clear();
  m_listUnScale.clear();
  FrameHooks::Get().RegisterUpdate(engine::Handler<>(this, &DelayHandle::Update));
}

std::shared_ptr<strDelay> DelayHandle::DelayCall(float time, std::function<void()> callback) {
  auto data = MakeDelay(0, 100, time, std::move(callback));
  m_list.push_back(data);
  return data;
}

std::shared_ptr<strDelay> DelayHandle::DelayCallUnScale(float time, std::function<void()> callback) {
  auto data = MakeDelay(100, 200, time, std::move(callback));
  m_listUnScale.push_back(data);
  return data;
}

void DelayHandle::Update() {
  m_bInPass = true;
  // Removal runs even when a callback throws, so a call that ran is never run again.
  struct EndPass {
    DelayHandle& self;
    ~EndPass() {
      RemoveFired(self.m_list, self.m_listDelete);
      RemoveFired(self.m_listUnScale, self.m_listDeleteUnScale);
      self.m_bInPass = false;
    }
  } endPass{*this};
  CountDown(m_list, m_listDelete, engine::Time::DeltaTime());
  CountDown(m_listUnScale, m_listDeleteUnScale, engine::Time::UnscaledDeltaTime());
}

void DelayHandle::CountDown(Queue& queue, std::optional<std::vector<int>>& deleted, float deltaTime) {
  // The length is read at every step: callbacks append to the queue, or empty it.
  for (size_t index = 0; index < queue.size(); ++index) {
    std::shared_ptr<strDelay> data = queue[index];
    if (!data) continue;
    data->delayTime -= deltaTime;
    if (data->delayTime > 0 || !data->callback) continue;
    // The slot is emptied before the call, so neither a cancel from inside the callback nor
    // a callback that throws can make it run again.
    queue[index] = nullptr;
    if (!deleted) deleted.emplace();
    deleted->push_back(static_cast<int>(index));
    data->callback();
  }
}

void DelayHandle::RemoveFired(Queue& queue, std::optional<std::vector<int>>& deleted) {
  if (!deleted) return;
  // Highest index first, so no index shifts before its turn. Cancels made during the pass
  // record their slots out of order, hence the sort.
  std::vector<int>& indices = *deleted;
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
    size_t index = static_cast<size_t>(*it);
    if (index < queue.size() && !queue[index]) queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
  }
  deleted.reset();
}

void DelayHandle::RemoveDelay(const std::shared_ptr<strDelay>& data) {
  if (!data) return;
  Cancel(m_list, m_listDelete, data);
  Cancel(m_listUnScale, m_listDeleteUnScale, data);
}

void DelayHandle::Cancel(Queue& queue, std::optional<std::vector<int>>& deleted, const std::shared_ptr<strDelay>& data) {
  auto found = std::find(queue.begin(), queue.end(), data);
  if (found == queue.end()) return;
  if (!m_bInPass) {
    queue.erase(found);
    return;
  }
  // Mid-pass the slots must keep their places: the walk and the fired indices count on them.
  *found = nullptr;
  if (!deleted) deleted.emplace();
  deleted->push_back(static_cast<int>(found - queue.begin()));
}

void DelayHandle::RemoveAtAll() {
  // Mid-pass the walk stops at the new queues' end, and the pass's removal step finds nothing
  // recorded against them.
  m_list = Queue();
  m_listUnScale = Queue();
  m_listDelete = std::vector<int>();
  m_listDeleteUnScale = std::vector<int>();
}

void DelayHandle::ShowDelayLog() {
  std::string entries;
  for (size_t index = 0; index < m_list.size(); ++index) {
    const std::shared_ptr<strDelay>& data = m_list[index];
    if (!data) continue;  // a slot emptied by the pass under way
    entries += "   当前索引:" + std::to_string(index) + "  前名:" + data->name + "   时间:" + FloatText(data->delayTime);
  }
  LogMag::Log("总长度:" + std::to_string(m_list.size()) + "延迟日志:" + entries);
}

}  // namespace proQuillo
