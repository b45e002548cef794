#pragma once
// The box of a result panel where the host places its native "express" advertisement, as the
// host wants it: a rectangle in thousandths of the screen.
#include "engine/core/transform.h"

namespace proQuillo {

struct AdBox {
  int percentWidth = 0;
  int percentHeight = 0;
  int percentLeft = 0;
  int percentTop = 0;
};

// The rectangle of the "ADPage" box: its size and its local position (from the centre of the
// panel) measured against the canvas, which is 2248 units high and as wide as the screen's
// shape makes it at that height. A missing box gives zeros.
AdBox CalculationAdBox(engine::Transform* adBox);

}  // namespace proQuillo
