/*
 * Forwards the engine's per-frame hook to the dispatcher and holds no state itself.
 */
#include "platform/native/main_thread_dispatch_helper.h"

#include "platform/native/tuvo_thread.h"

namespace tuvogame {

void MainThreadDispatchHelper::OnFrame() { TuvoThread::MainThreadDispatcher::Dispatch(); }

}  // namespace tuvogame
