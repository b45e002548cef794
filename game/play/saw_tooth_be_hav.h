#pragma once
// SawToothBeHav sits on the saw and hands the engine's trigger and collision notifications on
// to listeners (the saw's rules). Adding a listener appends it; removing one removes its last
// occurrence; listeners are told apart by their handler identity (object and member function).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handler.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace proQuillo {

class SawToothBeHav : public engine::Component, public engine::TriggerListener, public engine::CollisionListener {
 public:
  using TriggerHandler = engine::Handler<engine::Collider&>;
  using CollisionHandler = engine::Handler<const engine::Collision&>;

  SawToothBeHav() = default;
  // A copy is a fresh forwarder: listeners belong to the saw that added them.
  SawToothBeHav(const SawToothBeHav& o) : engine::Component(o) {}

  void AddTriggerEnter(const TriggerHandler& h) { m_lisTriggerEnter.push_back(h); }
  void AddTriggerStay(const TriggerHandler& h) { m_lisTriggerStay.push_back(h); }
  void AddTriggerExit(const TriggerHandler& h) { m_lisTriggerExit.push_back(h); }
  void AddCollisionEnter(const CollisionHandler& h) { m_lisCollisionEnter.push_back(h); }
  void AddCollisionStay(const CollisionHandler& h) { m_lisCollisionStay.push_back(h); }
  void AddCollisionExit(const CollisionHandler& h) { m_lisCollisionExit.push_back(h); }
  void RemoveTriggerEnter(const TriggerHandler& h) { RemoveLast(m_lisTriggerEnter, h); }
  void RemoveTriggerStay(const TriggerHandler& h) { RemoveLast(m_lisTriggerStay, h); }
  void RemoveTriggerExit(const TriggerHandler& h) { RemoveLast(m_lisTriggerExit, h); }
  void RemoveCollisionEnter(const CollisionHandler& h) { RemoveLast(m_lisCollisionEnter, h); }
  void RemoveCollisionStay(const CollisionHandler& h) { RemoveLast(m_lisCollisionStay, h); }
  void RemoveCollisionExit(const CollisionHandler& h) { RemoveLast(m_lisCollisionExit, h); }

  engine::Ref<engine::Transform> m_tran;
  std::vector<TriggerHandler> m_lisTriggerEnter, m_lisTriggerStay, m_lisTriggerExit;
  std::vector<CollisionHandler> m_lisCollisionEnter, m_lisCollisionStay, m_lisCollisionExit;

 protected:
  void OnCreate() override { m_tran = &GetTransform(); }
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override { Call(m_lisTriggerEnter, other, triggerSnapshot_); }
  void OnTriggerStay(engine::Collider& other) override { Call(m_lisTriggerStay, other, triggerSnapshot_); }
  void OnTriggerExit(engine::Collider& other) override { Call(m_lisTriggerExit, other, triggerSnapshot_); }
  void OnCollisionEnter(const engine::Collision& c) override { Call(m_lisCollisionEnter, c, collisionSnapshot_); }
  void OnCollisionStay(const engine::Collision& c) override { Call(m_lisCollisionStay, c, collisionSnapshot_); }
  void OnCollisionExit(const engine::Collision& c) override { Call(m_lisCollisionExit, c, collisionSnapshot_); }

 private:
  template <class H>
  static void RemoveLast(std::vector<H>& list, const H& h) {
    for (size_t i = list.size(); i-- > 0;)
      if (list[i] == h) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  // Over a copy: a listener may remove itself or others while the call runs. The copy goes
  // into a kept list, so a flight's notifications allocate nothing; a notification that
  // arrives during another (a listener took a collider out of the world) copies afresh.
  template <class H>
  struct Snapshot {
    std::vector<H> list;
    bool busy = false;
  };
  template <class H, class A>
  static void Call(const std::vector<H>& list, A& arg, Snapshot<H>& kept) {
    if (list.empty()) return;
    if (kept.busy) {
      std::vector<H> fresh = list;
      for (const H& h : fresh) h(arg);
      return;
    }
    struct Busy {
      bool& busy;
      ~Busy() { busy = false; }  // a handler may throw
    } busy{kept.busy = true};
    kept.list.assign(list.begin(), list.end());
    for (const H& h : kept.list) h(arg);
  }
  Snapshot<TriggerHandler> triggerSnapshot_;
  Snapshot<CollisionHandler> collisionSnapshot_;
};

}  // namespace proQuillo
