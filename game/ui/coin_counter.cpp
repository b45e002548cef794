/*
 * Keeps the displayed number in a shared State that both direct updates and the tween write and
 * then draw. The tween's callbacks hold that State rather than the counter, and each new request
 * first kills the running tween so that two never write the same number.
 */
#include "game/ui/coin_counter.h"

#include <cmath>
#include <string>

namespace proQuillo {

CoinCounter::~CoinCounter() {
  if (m_tween.IsActive()) m_tween.Kill();
}

void CoinCounter::State::Draw() const {
  if (text) text->SetText(std::to_string(static_cast<int>(std::lround(shown))));
}

void CoinCounter::Show(engine::Text* text, int balance) {
  if (m_tween.IsActive()) m_tween.Kill();
  m_state->text = text;
  m_state->shown = static_cast<float>(balance);
  m_state->Draw();
}

void CoinCounter::CountTo(int balance, float seconds) {
  if (m_tween.IsActive()) m_tween.Kill();
  // Captured in place of this, so the callbacks stay valid without the counter.
  std::shared_ptr<State> state = m_state;
  const float target = static_cast<float>(balance);
  // Starts from the number on screen: a count from 100 to 200 cut short at 150 goes on from 150.
  m_tween = engine::Tweens::Float([state] { return state->shown; },
                                  [state](float v) {
                                    state->shown = v;
                                    state->Draw();
                                  },
                                  target, seconds)
                .OnComplete([state, target] {
                  state->shown = target;
                  state->Draw();
                });
}

}  // namespace proQuillo
