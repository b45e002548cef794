#pragma once
// CoinCounter: a coin label that counts to a new balance over a moment instead of jumping, so
// that a payout or a purchase is seen to happen. The count lives in shared state, so a tween
// still running when the panel goes away touches nothing that is gone.
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace proQuillo {

class CoinCounter {
 public:
  ~CoinCounter();
  // Shows this balance at once.
  void Show(engine::Text* text, int balance);
  // Counts from what is shown to this balance.
  void CountTo(int balance, float seconds = 0.6f);

 private:
  struct State {
    engine::Ref<engine::Text> text;
    float shown = 0;
    void Draw() const;
  };
  std::shared_ptr<State> m_state = std::make_shared<State>();
  engine::Tween m_tween;
};

}  // namespace proQuillo
