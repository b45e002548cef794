/*
 * Empties the six listener lists when the component is destroyed, so later notifications reach
 * nobody.
 */
#include "game/play/saw_tooth_be_hav.h"

namespace proQuillo {

void SawToothBeHav::OnDestroy() {
  m_lisTriggerEnter.clear();
  m_lisTriggerStay.clear();
  m_lisTriggerExit.clear();
  m_lisCollisionEnter.clear();
  m_lisCollisionStay.clear();
  m_lisCollisionExit.clear();
}

}  // namespace proQuillo
